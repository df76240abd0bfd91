/*
 * Checks that converting an older store's listings changes nothing that its readers see. `answers`
 * puts the same questions to commands, tools, exports and report builders and keys each reply by
 * its question. The test collects them once while the rows are still in their old form and again
 * after conversion and compaction, then compares the two maps. For that it holds back the
 * conversion's progress table and gives it back between two starts of the app.
 */
#include <map>

#include <SQLiteCpp/SQLiteCpp.h>

#include "commands/table.h"
#include "reports/collectors/grid.h"
#include "support/legacy_store.h"
#include "support/mcp_calls.h"
#include "support/paths.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using Answers = std::map<std::string, std::string>;

// Opens a connection of its own for each query, so it does not depend on the app and sees the file
// that is in place at that moment, even after compaction has swapped it.
int64_t count(const fs::path& file, const std::string& sql) {
    return SQLite::Database(file.string()).execAndGet(sql).getInt64();
}

/// What every reader of a scan's listings answers, by what was asked.
Answers answers(TestApp& app, const Project& project, const std::vector<StoredScan>& scans,
                const std::string& phase) {
    Answers answers;
    const auto command = [&](const std::string& name, const Json& arguments) {
        // The arguments are part of the key, so one command asked in two ways gives two entries.
        answers[name + " " + arguments.dump()] = must(run_command(app.state(), name, arguments));
    };
    const auto tool = [&](const std::string& name, const Json& arguments) {
        // The prefix keeps a tool's reply apart from that of a command with the same name.
        answers["tool " + name + " " + arguments.dump()] = must(call_tool_for_text(app, name, arguments));
    };
    const Json of_project = Json::object({{"projectId", project.id}});
    command("get_project_dashboard", of_project);
    command("get_competitor_trends", Json::object({{"projectId", project.id}, {"limit", 10}}));
    command("get_project_summaries", Json::object());
    tool("get_competitor_trends", Json::object({{"project_id", project.id}}));
    tool("get_keyword_history", Json::object({{"project_id", project.id}, {"keyword", "plumber"}}));
    tool("get_project_period_summary",
         Json::object({{"project_id", project.id}, {"from", "2026-01-01"}, {"to", "2026-12-31"}}));

    const fs::path downloads = app.desktop.folders.downloads;
    for (const StoredScan& stored : scans) {
        const std::string& id = stored.scan.id;
        command("get_scan_results", Json::object({{"scanId", id}}));
        command("get_scan_competitors", Json::object({{"projectId", project.id}, {"scanId", id}}));
        tool("get_scan_results", Json::object({{"id", id}}));
        tool("get_scan_results", Json::object({{"id", id}, {"top_results", 3}}));
        tool("get_scan_competitors", Json::object({{"project_id", project.id}, {"scan_id", id}}));

        // The phase goes into the file names, so the second round cannot read back the first one's
        // exports.
        const fs::path by_command = downloads / fmt::format("{}-{}.csv", id, phase);
        const fs::path by_tool = downloads / fmt::format("{}-{}-tool.csv", id, phase);
        // Called directly and not through `command`: the path holds the phase, and as part of a
        // key it would leave the two rounds with no question in common.
        must(run_command(app.state(), "export_csv",
                         Json::object({{"scanId", id}, {"path", by_command.string()}})));
        must(call_tool_for_text(app, "export_csv",
                                Json::object({{"scan_id", id}, {"path", by_tool.string()}})));
        answers["csv " + id] = must(read_file(by_command));
        answers["tool csv " + id] = must(read_file(by_tool));

        const std::vector<ScanResult> results = must(app.db().get_scan_results(id));
        // Needs samples whose first point has at least one listing, and that listing a place id.
        const std::string place_id = *stored.points.front().top_results.front().place_id;
        // The last argument is the same fixed text in both rounds, so it cannot make the answers
        // differ.
        answers["map visibility " + id] = to_json_text(
            must(build_map_visibility(stored.scan, results, place_id, stored.scan.keyword, "now")));
        for (const AvailableBusiness& business : observed_businesses(results)) {
            // Appended one by one, so a change in the order of the businesses shows up as well as
            // one in their values.
            answers["observed businesses " + id] +=
                fmt::format("{} {} {}\n", business.name, business.place_id, to_json_text(business.rating));
        }
    }
    return answers;
}

TEST(StoredListings, AnOlderStoreAnswersEveryReaderAlikeBeforeAndAfterItsConversion) {
    const Project project = sample_project();
    const std::vector<StoredScan> scans = weekly_history(project, 4);
    const fs::path data = home() / "data";
    const fs::path file = data / database_file_name;
    write_legacy_store(data, project, scans);

    // Migrated, but with its progress held back the conversion has nothing to do: every point is read as an
    // older version stored it.
    must(Database::open(data));
    run_sql(file, "CREATE TABLE held AS SELECT * FROM listing_conversion; DELETE FROM listing_conversion");
    TestApp app;
    const Answers before = answers(app, project, scans, "before");
    // Proves that the first round really read the old form: all 4 scans of 49 points, 196 rows,
    // are still unconverted.
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scan_results WHERE listing_places IS NULL"), 4 * 49);

    // The progress table is put back while the app is shut, so that the next start finds work to
    // do.
    app.quit();
    run_sql(file, "INSERT INTO listing_conversion SELECT * FROM held; DROP TABLE held");
    app.restart();
    // Converted, and then compacted, which puts another file in the store's place: no reader comes between.
    const fs::path compaction_due = file.string() + "-compaction";
    // The marker file is tested first, so the store is not opened by this check as long as a
    // compaction is pending. An empty progress table then shows that the conversion has run to its
    // end.
    ASSERT_TRUE(eventually([&] {
        return !fs::exists(compaction_due) && count(file, "SELECT COUNT(*) FROM listing_conversion") == 0;
    }));
    // Equal answers alone would not show that anything was converted, so the backlog tables and
    // columns are checked too.
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scan_totals_filling"), 0);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scans WHERE result_points IS NULL"), 0);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scan_results WHERE listing_places IS NULL"), 0);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scan_results WHERE top_results != ''"), 0);

    const Answers after = answers(app, project, scans, "after");
    // With equal sizes, and `at` throwing for a question that is missing, the two rounds must have
    // the same keys.
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [asked, answer] : before) {
        // Compared inside `EXPECT_TRUE` so that a failure prints the question and not two whole
        // answers, CSV files among them.
        EXPECT_TRUE(after.at(asked) == answer) << asked;
    }
}

}  // namespace
}  // namespace korvalune::test
