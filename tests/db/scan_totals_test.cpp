/*
 * Checks that the totals kept with each scan read the same as its points added up again. The tests
 * write scans through the database, read them back as text with history() or figures(), and
 * compare that with fixed figures or with the text from recounted_history(), which clears the kept
 * totals and reads once more. The cases are scans that run, are deleted or are pruned, an older
 * store whose totals are filled in batches, and points that were turned away before they could be
 * searched.
 */
#include <variant>

#include <SQLiteCpp/SQLiteCpp.h>

#include "support/legacy_store.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;

/// Every reader of a project's history rows and of its scans' totals, as its text.
std::string history(Database& db, const std::string& project_id) {
    const ProjectDashboard dashboard = must(db.get_project_dashboard(project_id));
    std::vector<std::string> ids;
    for (const ScanHistoryRow& row : dashboard.scans) {
        ids.push_back(row.id);
    }
    std::vector<ScanHistoryRow> rows = must(db.get_scan_statistics(ids));
    // Sorted by id so that the order in which the statistics come back does not matter here. The
    // dashboard's own order is left alone and is therefore part of the compared text.
    std::ranges::sort(rows, {}, &ScanHistoryRow::id);
    // The projects page's averages of each keyword's newest scans.
    Json averages = Json::array();
    for (const CompletedScanRank& scan : must(db.get_completed_scan_ranks())) {
        averages.push_back(Json::array({scan.keyword, scan.completed_at, scan.avg_rank}));
    }
    return to_json_text(dashboard) + "\n" + to_json_text(rows) + "\n" + averages.dump();
}

/// The history as it reads when every scan's points are added up again.
std::string recounted_history(Database& db, const std::string& project_id) {
    // With these columns NULL the readers have to work from the stored points. The change stays in
    // the store, so a caller takes the text it wants to compare with before calling this.
    run_sql(db.path(), R"sql(
        UPDATE scans SET result_points = NULL, found_points = NULL, top3_points = NULL, ranked_points = NULL,
                         rank_sum = NULL, best_rank = NULL)sql");
    return history(db, project_id);
}

// A value that is missing is written as null. Ranks 5, none and 2 give
// [3,2,66.66666666666667,33.333333333333336,3.5,9.0,2]: avg_rank is (5 + 2) / 2, while
// avg_rank_all is (5 + 20 + 2) / 3, since a point without a rank counts as 20 there.
std::string figures(const ScanHistoryRow& row) {
    return Json::array({row.result_points, row.found_points, row.found_pct, row.top3_pct, row.avg_rank,
                        row.avg_rank_all, row.best_rank})
        .dump();
}

TEST(ScanTotals, FollowARunningScanPointByPointAndReadAsItsPointsAddUp) {
    const auto db = open_database();
    const Project project = store_project(*db);
    const BusinessResult own{.name = project.business_name};
    const BusinessResult rival{.name = "Rival"};
    // Each inner vector is one point's listings from the top, so the position of `own` is the
    // rank: {rival, own} is rank 2, and {} is a point that listed nothing.
    const auto completed = [&](const std::vector<std::vector<BusinessResult>>& points, const char* day) {
        return store_scan(*db, project, points, "plumber", fmt::format("2026-03-{}T10:00:00+00:00", day));
    };
    const Scan pruned = completed({{rival, own}}, "01");
    completed({{own}, {rival, rival, rival, rival, own}, {rival}, {}}, "02");
    const Scan deleted = completed({{own}}, "03");
    completed({{rival, rival, rival, own}, {own}}, "04");
    // Has the keyword of the completed scans but is still running, so the pruning below must
    // neither count it nor remove it.
    must(db->create_scan({"idle", project.id, "plumber", ScanStatus::Running, 9, 0}));

    must(db->create_scan({"live", project.id, "drains", ScanStatus::Running, 9, 0}));
    const auto live_figures = [&] { return figures(must(db->get_scan_statistics({"live"})).at(0)); };
    std::vector<std::string> seen;
    for (const std::optional<int32_t> rank : {std::optional(5), std::optional<int32_t>(), std::optional(2)}) {
        // seen.size() is 0, 1 and 2 in turn, which gives each point its own id. The figures are
        // read after each save, so totals that came right only at the end would not pass.
        must(db->save_scan_result({.id = fmt::format("live-{}", seen.size()),
                                   .scan_id = "live",
                                   .rank = rank,
                                   .found = rank.has_value()}));
        seen.push_back(live_figures());
    }
    EXPECT_THAT(seen, ElementsAre("[1,1,100.0,0.0,5.0,5.0,5]", "[2,1,50.0,0.0,5.0,12.5,5]",
                                  "[3,2,66.66666666666667,33.333333333333336,3.5,9.0,2]"));

    EXPECT_TRUE(must(db->delete_scan(deleted.id)));
    // Three completed plumber scans are left, those of days 01, 02 and 04. Keeping two removes
    // one, the oldest.
    EXPECT_EQ(must(db->prune_scans(project.id, "plumber", 2)), 1);
    const ProjectDashboard dashboard = must(db->get_project_dashboard(project.id));
    std::vector<std::string> shown;
    for (const ScanHistoryRow& row : dashboard.scans) {
        shown.push_back(row.id == "idle" || row.id == "live" ? row.id : figures(row));
    }
    // Day 04 has ranks 4 and 1: average 2.5, half of them in the top three. Day 02 has ranks 1 and
    // 5 and two points without one: avg_rank is 6 / 2 = 3.0 and avg_rank_all is (1 + 5 + 20 + 20)
    // / 4 = 11.5.
    EXPECT_THAT(shown,
                ElementsAre("[2,2,100.0,50.0,2.5,2.5,1]", "[4,2,50.0,25.0,3.0,11.5,1]", "live", "idle"));
    EXPECT_FALSE(must(db->get_scan(pruned.id)));

    const std::string kept = history(*db, project.id);
    EXPECT_EQ(recounted_history(*db, project.id), kept);
}

TEST(ScanTotals, AnOlderStoreReadsAlikeBeforeWhileAndAfterItsScansAreTotalled) {
    const Project project = sample_project();
    std::vector<StoredScan> scans = weekly_history(project, 6);
    const fs::path folder = home() / "older";
    const fs::path file = folder / database_file_name;
    write_legacy_store(folder, project, scans);
    // A scan without a single point has nothing to total, and must not keep the filling from
    // coming to its end.
    run_sql(file, R"sql(
        INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points)
        VALUES ('empty', ')sql" +
                      project.id + "', 'plumber', 'failed', 49, 0)");

    const auto db = must(Database::open(folder));
    const auto totalled = [&] {
        return count(file, "SELECT COUNT(*) FROM scans WHERE result_points IS NOT NULL");
    };
    EXPECT_EQ(totalled(), 0);
    // A point of an older scan counts all those that it had before.
    ScanResult added = scans[1].points.back();
    added.id += "-added";
    must(db->save_scan_result(added));
    EXPECT_EQ(totalled(), 1);
    // Taken after the point was added, so that the later readings cover the same points. At this
    // moment one scan has totals and the others are still added up.
    const std::string before = history(*db, project.id);

    // Five scans with points and the empty one are still without totals. Two calls with 3 answer
    // true, and from then on the answer stays false.
    EXPECT_TRUE(must(db->total_earlier_scans(3)));
    EXPECT_EQ(history(*db, project.id), before);
    EXPECT_TRUE(must(db->total_earlier_scans(3)));
    EXPECT_FALSE(must(db->total_earlier_scans(3)));
    EXPECT_FALSE(must(db->total_earlier_scans(3)));
    // Six of the seven scans: the empty one keeps its NULL even when the filling is over.
    EXPECT_EQ(totalled(), 6);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scan_totals_filling"), 0);
    EXPECT_EQ(history(*db, project.id), before);
    EXPECT_EQ(recounted_history(*db, project.id), before);
}

TEST(ScanTotals, CountOnlyThePointsThatWereSearched) {
    auto db = open_database();
    const Project project = store_project(*db);
    const std::string turned_away = "Google showed an unusual traffic page";
    // Each point's rank, or its error.
    const auto scan_of = [&](const char* id, const char* day,
                             const std::vector<std::variant<std::optional<int32_t>, std::string>>& points) {
        const std::string time = fmt::format("2026-03-{}T10:00:00+00:00", day);
        must(db->create_scan({id, project.id, "plumber", ScanStatus::Completed, 9, 0, 500, time, time}));
        for (size_t index = 0; index < points.size(); ++index) {
            ScanResult point{.id = fmt::format("{}-{}", id, index), .scan_id = id};
            // std::nullopt arrives as the optional, meaning a point that was searched without
            // finding the business. A string is an error, and leaves rank and found as they are by
            // default.
            if (const auto* rank = std::get_if<std::optional<int32_t>>(&points[index])) {
                point.rank = *rank;
                point.found = rank->has_value();
            } else {
                point.error = std::get<std::string>(points[index]);
            }
            must(db->save_scan_result(point));
        }
    };
    scan_of("blocked", "01", {turned_away, turned_away, turned_away});
    scan_of("cut short", "02", {std::optional(2), std::nullopt, turned_away});
    scan_of("turned away first", "03", {turned_away, std::optional(4)});
    // A point that failed part way, with what was listed, was searched.
    must(db->save_scan_result({.id = "cut short-3",
                               .scan_id = "cut short",
                               .rank = 1,
                               .found = true,
                               .top_results = {{.name = project.business_name}},
                               .error = "Timed out, kept what was listed"}));
    // Keyed by id, so the dashboard's order has no effect. It captures `db` by reference and so
    // also reads the database that is opened again below.
    const auto shown = [&] {
        std::map<std::string, std::string> rows;
        for (const ScanHistoryRow& row : must(db->get_project_dashboard(project.id)).scans) {
            rows[row.id] = figures(row);
        }
        return rows;
    };
    // Points turned away drop out of every figure, whether they come first or last. Of the four
    // points of "cut short", ranks 2, none and 1 remain, so avg_rank_all is (2 + 20 + 1) / 3, not
    // a sum over 4.
    const std::map<std::string, std::string> searched = {
        {"blocked", "[null,null,null,null,null,null,null]"},
        {"cut short", "[3,2,66.66666666666667,66.66666666666667,1.5,7.666666666666667,1]"},
        {"turned away first", "[1,1,100.0,0.0,4.0,4.0,4]"},
    };
    EXPECT_EQ(shown(), searched);
    const std::string as_kept = history(*db, project.id);
    EXPECT_EQ(recounted_history(*db, project.id), as_kept);

    // A store whose totals counted such points as not found is counted again.
    db.reset();
    const fs::path file = home() / "data" / database_file_name;
    // COUNT(*) takes in the points turned away too, so "blocked" gets 3 result points here where
    // null is expected. With user_version set to 7, the next opening has to replace these totals.
    run_sql(file, R"sql(
        UPDATE scans
        SET (result_points, found_points, top3_points, ranked_points, rank_sum, best_rank) =
            (SELECT COUNT(*), SUM(found), IFNULL(SUM(rank BETWEEN 1 AND 3), 0), COUNT(rank), IFNULL(SUM(rank), 0),
                    MIN(rank)
             FROM scan_results WHERE scan_id = scans.id);
        PRAGMA user_version = 7)sql");
    db = open_database();
    EXPECT_EQ(shown(), searched);
}

}  // namespace
}  // namespace korvalune::test
