/*
 * Checks the queries of the store: which fields an update leaves alone, how scans and reports
 * change state, the figures drawn from scans, and what deleting or pruning takes along. The tests
 * share a fixture that opens a database with one stored project, and they read back through the
 * same Database. States that are awkward to reach through its methods, such as an old timestamp or
 * a scan without its project, are written with run_sql. Two tests also watch the cost of a read
 * and reads that run beside a deletion.
 */
#include <algorithm>
#include <fstream>
#include <thread>

#include "base/random.h"
#include "ranking/grid.h"
#include "support/fake_desktop.h"
#include "support/results.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// db is declared before project because members are initialised in this order and project is
// stored through db. own matches the project's business by name; rival is a listing of someone
// else.
class Store : public testing::Test {
protected:
    Scan completed_scan(const char* day, const char* keyword = "plumber") {
        return store_scan(*db, project, {{own}}, keyword, fmt::format("2026-03-{}T10:00:00+00:00", day));
    }

    NewReport report_of(const Scan& scan, ReportKind kind = ReportKind::Prospect) {
        return {project.id, scan.id, "place", "Rival", kind};
    }

    bool has(const Scan& scan) { return must(db->get_scan(scan.id)).has_value(); }

    std::unique_ptr<Database> db = open_database();
    Project project = store_project(*db);
    BusinessResult own{.name = project.business_name, .rating = 4.5};
    BusinessResult rival{.name = "Rival"};
};

TEST_F(Store, UpdatesKeepWhatOthersOwn) {
    // update_project must not touch the ranks or the creation time. The edited copy carries a
    // forged time, and the expected project gets both stored values back.
    must(db->update_last_scan_ranks(project.id, {1, std::nullopt}));
    Project edited = project;
    edited.keywords = {"it's \"quoted\""};
    edited.address.reset();
    edited.kind = ProjectKind::Prospect;
    edited.created_at = "forged";
    EXPECT_TRUE(must(db->update_project(edited)));
    edited.created_at = project.created_at;
    edited.last_scan_ranks = {1, std::nullopt};
    EXPECT_EQ(must(db->get_project(project.id)), edited);
    EXPECT_FALSE(must(db->update_project(sample_project())));

    Schedule schedule{"s",      project.id, ScheduleFrequency::Monthly,
                      {},       31,         "09:30",
                      true,     false,      {{"a"}},
                      "native", {},         "ran",
                      "next",   "made"};
    must(db->create_schedule(schedule));
    schedule.enabled = false;
    // The stale copy lacks the last run. Writing it back must keep the stored one, while the other
    // change, enabled, goes through.
    Schedule stale = schedule;
    stale.last_run_at.reset();
    EXPECT_TRUE(must(db->update_schedule(stale)));
    EXPECT_THAT(must(db->get_project_schedules(project.id)), ElementsAre(schedule));

    must(db->set_mcp_token("kept"));
    // The values are given in the order of the struct's fields, so a field added in the middle
    // shifts those after it. The forged token must be ignored in favour of the one set above.
    AppSettings settings{"chrome",
                         "folder",
                         9,
                         250,
                         3000,
                         4000,
                         2,
                         "light",
                         true,
                         false,
                         GridShape::Circle,
                         "forged",
                         CloseAction::Quit,
                         true,
                         "priority",
                         5,
                         "custom",
                         "logo",
                         "name",
                         "phone",
                         "url",
                         1.5,
                         false,
                         MissedScheduleAction::Skip,
                         "dmy",
                         "24h",
                         "imperial",
                         "monday"};
    must(db->update_settings(settings));
    settings.mcp_token = "kept";
    EXPECT_EQ(must(db->get_settings()), settings);
}

TEST_F(Store, ReadsOldWordsAndBareNamesButNotBrokenLists) {
    const Scan scan = completed_scan("01");
    // An unknown status word reads as Pending, and a listing stored as a bare name becomes a
    // result with only that name. listing_places is cleared so that the names in top_results are
    // what gets read.
    run_sql(db->path(), R"(UPDATE scans SET status = 'paused';
                           UPDATE scan_results SET top_results = '["Rival"]', listing_places = NULL;
                           UPDATE projects SET keywords = '[')");
    EXPECT_EQ(must(db->get_scan(scan.id))->status, ScanStatus::Pending);
    EXPECT_THAT(must(db->get_scan_results(scan.id)).at(0).top_results, ElementsAre(rival));
    // Broken keywords fail the read with an error; an empty list would look like a project without
    // keywords and could be saved back.
    EXPECT_THAT(error_of(db->get_projects()), HasSubstr("stored keywords is unreadable"));
}

TEST_F(Store, AScanOnlyMovesForward) {
    must(db->create_scan({"s", project.id, "plumber", ScanStatus::Running, 9, 0}));
    must(db->update_scan_progress("s", 4));
    must(db->update_scan_progress("s", 3));
    EXPECT_TRUE(must(db->has_in_flight_job()));
    // The cancellation gives 2 points, but the larger count of 4 stays. Once a scan has ended, a
    // second ending and further progress are ignored, and recovery does not pick it up.
    EXPECT_TRUE(must(db->update_scan_status_if_terminal("s", ScanStatus::Cancelled, 2)));
    EXPECT_FALSE(must(db->update_scan_status_if_terminal("s", ScanStatus::Completed, 9)));
    must(db->update_scan_progress("s", 8));
    EXPECT_EQ(must(db->recover_interrupted_scans()), 0);

    const Scan scan = *must(db->get_scan("s"));
    EXPECT_EQ(scan.status, ScanStatus::Cancelled);
    EXPECT_EQ(scan.completed_points, 4);
}

TEST_F(Store, AnInterruptedScanCountsEveryStoredPoint) {
    must(db->create_scan({"s", project.id, "plumber", ScanStatus::Running, 9, 0}));
    // The point is stored but the progress stays at 0, as when a scan stops between the two
    // writes. Recovery must count the stored rows.
    must(db->save_scan_result({.id = "point", .scan_id = "s"}));
    EXPECT_EQ(must(db->recover_interrupted_scans()), 1);
    EXPECT_EQ(must(db->get_scan("s"))->completed_points, 1);
}

TEST_F(Store, TheDashboardSumsUpEachScan) {
    // Ranks of 1 and 5 at four points: found 2 / 4 = 50 percent, top three 1 / 4 = 25, average (1
    // + 5) / 2 = 3. A point without the business counts as rank 20 in the average over all points,
    // (1 + 5 + 20 + 20) / 4 = 11.5.
    const Scan older = store_scan(*db, project, {{own}, {rival, rival, rival, rival, own}, {rival}, {}});
    const Scan newer = store_scan(*db, project, {{rival}}, "drains", "2026-03-02T10:00:00+00:00");
    must(db->create_scan({"empty", project.id, "plumber", ScanStatus::Running, 9, 0}));
    store_scan(*db, store_project(*db), {{own}});
    must(db->record_scan_usage(older.id, ScanOrigin::Mcp));
    // The same cost is put into the ledger and on the scan itself, but the total must count it
    // once.
    must(db->insert_api_usage({"dataforseo", "live", newer.id, 1, 0.25}));
    must(db->update_scan_cost(newer.id, 0.25));

    const ProjectDashboard dashboard = must(db->get_project_dashboard(project.id));
    std::vector<std::string> figures;
    for (const ScanHistoryRow& row : dashboard.scans) {
        figures.push_back(Json::array({row.result_points, row.found_pct, row.top3_pct, row.avg_rank,
                                       row.avg_rank_all, row.best_rank, row.source, row.origin})
                              .dump());
    }
    EXPECT_THAT(figures, ElementsAre(R"([1,0.0,0.0,null,20.0,null,"dataforseo",null])",
                                     R"([4,50.0,25.0,3.0,11.5,1,"native","mcp"])",
                                     R"([null,null,null,null,null,null,"native",null])"));
    EXPECT_EQ(to_json_text(dashboard.stats),
              R"({"total_scans":3,"keywords_tracked":2,"total_cost_usd":0.25})");

    // The page and the assistant read a row's keys in this order.
    const std::string row = to_json_text(dashboard.scans[0]);
    std::vector<std::size_t> places;
    for (const char* key :
         {"id", "project_id", "keyword", "status", "total_points", "completed_points", "grid_spacing_meters",
          "started_at", "completed_at", "avg_rank", "found_pct", "result_points", "found_points", "top3_pct",
          "avg_rank_all", "best_rank", "cost_usd", "source", "origin"}) {
        places.push_back(row.find("\"" + std::string(key) + "\":"));
    }
    // A missing key gives npos, the largest value, so it either breaks the order or shows up as
    // the last place. The quotes and the colon keep avg_rank from matching avg_rank_all.
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()) && places.back() != std::string::npos) << row;
}

TEST_F(Store, ReportsAndLedgersOutliveAScan) {
    const Scan older = completed_scan("01");
    const Scan latest = completed_scan("02");
    must(db->update_last_scan_ranks(project.id, {1}));
    const ReportRecord report = must(db->insert_report_row(report_of(latest)));
    must(db->record_scan_usage(latest.id, ScanOrigin::Gui));
    must(db->upsert_api_usage_for_scan({"dataforseo", "live", latest.id, 1, 0.25}));
    // The second call replaces the first, so this scan costs 0.5 and not 0.75.
    must(db->upsert_api_usage_for_scan({"dataforseo", "live", latest.id, 2, 0.5}));
    must(db->insert_api_usage({"dataforseo", "volume", std::nullopt, 1, 2}));
    // Dated back, the usage without a scan counts in the total, 2 + 0.5 = 2.5, but not in this
    // month's 0.5.
    run_sql(db->path(),
            "UPDATE api_usage SET created_at = '2020-01-01T00:00:00+00:00' WHERE scan_id IS NULL");

    EXPECT_TRUE(must(db->delete_scan(older.id)));
    // The ranks shown belong to the newest scan, so deleting an older one leaves them. When the
    // last scan goes, they are cleared.
    EXPECT_TRUE(must(db->get_project(project.id))->last_scan_ranks);
    EXPECT_TRUE(must(db->delete_scan(latest.id)));
    EXPECT_FALSE(must(db->get_project(project.id))->last_scan_ranks);

    EXPECT_THAT(must(db->get_scan_results(latest.id)), IsEmpty());
    const ProjectDashboard dashboard = must(db->get_project_dashboard(project.id));
    ASSERT_EQ(dashboard.spend.size(), 1);
    EXPECT_EQ(std::tie(dashboard.spend[0].scan_id, dashboard.spend[0].cost_usd), std::tuple(latest.id, 0.5));
    EXPECT_EQ(dashboard.stats.total_cost_usd, 0.5);
    EXPECT_TRUE(must(db->get_report(report.id)));
    // The count rests on the usage recorded for the scan, which outlives the scan itself. No usage
    // was recorded for the older one.
    EXPECT_EQ(must(db->count_scans_today()), 1);
    EXPECT_EQ(
        to_json_text(must(db->get_spend_summary())),
        R"({"total_usd":2.5,"month_usd":0.5,"last_scan_usd":0.5,"scan_count":1,"mode":"live","enabled":false})");
}

TEST_F(Store, DeletingTheNewestCompletedScanShowsTheRanksOfTheOneBefore) {
    const std::vector<GridPoint> grid = generate_grid(project);
    const auto scan_with = [&](const char* day, ScanStatus status, const GridRanks& ranks) {
        const std::string time = fmt::format("2026-03-{}T10:00:00+00:00", day);
        const Scan scan{new_uuid(), project.id, "plumber", status, 9, 9, 500, time, time};
        must(db->create_scan(scan));
        // Stored from the last point to the first, as a scan's tabs may finish them.
        for (size_t index = ranks.size(); index-- > 0;) {
            // The ids count up while the index counts down: index 8 gets 1 and index 0 gets 9.
            // Neither the order of storing nor the ids then follow the grid, so the ranks have to
            // be put in place by their coordinates.
            must(db->save_scan_result({.id = fmt::format("{}-{}", scan.id, 9 - index),
                                       .scan_id = scan.id,
                                       .latitude = grid[index].latitude,
                                       .longitude = grid[index].longitude,
                                       .rank = ranks[index],
                                       .found = ranks[index].has_value(),
                                       .scanned_at = time,
                                       .is_center = index == 0}));
        }
        return scan;
    };
    // Distinct values, with one gap, reveal a point that lands in the wrong place.
    const GridRanks older_ranks = {1, 2, 3, 4, 5, 6, 7, std::nullopt, 9};
    const Scan older = scan_with("01", ScanStatus::Completed, older_ranks);
    const Scan newer = scan_with("02", ScanStatus::Completed, GridRanks(9, 4));
    // Newer than the others but not completed, so its deletion must not change the ranks shown.
    const Scan failed = scan_with("03", ScanStatus::Failed, {});
    must(db->update_last_scan_ranks(project.id, GridRanks(9, 4)));
    const auto shown = [&] { return must(db->get_project(project.id))->last_scan_ranks; };

    EXPECT_TRUE(must(db->delete_scan(failed.id)));
    EXPECT_EQ(shown(), GridRanks(9, 4));
    EXPECT_TRUE(must(db->delete_scan(newer.id)));
    EXPECT_EQ(shown(), older_ranks);
    EXPECT_TRUE(must(db->delete_scan(older.id)));
    EXPECT_EQ(shown(), std::nullopt);
    EXPECT_FALSE(must(db->delete_scan(older.id)));
}

/// What the process has read from files so far, in bytes, whether or not the system had it cached.
uint64_t bytes_read() {
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t bytes = 0;
    while (io >> name >> bytes && name != "rchar:") {
    }
    return bytes;
}

TEST_F(Store, TheNewestScansOfEachKeywordAreReadFromAFewPagesOfTheProject) {
    // Ten keywords scanned weekly for 60 weeks, the newest ranked 20 and the ones before 19, and one keyword
    // scanned in the first two weeks only.
    project.keywords = {"monthly"};
    for (int keyword = 0; keyword < 10; ++keyword) {
        project.keywords.push_back(fmt::format("keyword {}", keyword));
    }
    must(db->update_project(project));
    // Week w gives rank w % 20 + 1, so the newest week, 59, ranks 20 and week 58 ranks 19. The
    // monthly keyword ranks 5 and then 3. Rows go in by time, so that the scans of one keyword lie
    // scattered among those of the others.
    run_sql(db->path(), fmt::format(R"sql(
        WITH RECURSIVE n(value) AS (SELECT 0 UNION ALL SELECT value + 1 FROM n WHERE value < 59)
        INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, completed_at,
                           result_points, found_points, top3_points, ranked_points, rank_sum, best_rank)
        SELECT lower(hex(randomblob(16))), '{}', keyword, 'completed', 1, 1,
               strftime('%Y-%m-%dT%H:%M:%SZ', '2026-01-01', (week * 7) || ' days', place || ' minutes'),
               1, 1, 0, 1, rank, rank
        FROM (SELECT w.value AS week, k.value AS place, 'keyword ' || k.value AS keyword, w.value % 20 + 1 AS rank
              FROM n w, n k WHERE k.value < 10
              UNION ALL
              SELECT value, 10, 'monthly', 5 - 2 * value FROM n WHERE value < 2)
        ORDER BY week, place)sql",
                                    project.id));
    // Afresh, with nothing of the store read yet but what any read needs.
    db.reset();
    db = open_database();
    must(db->get_settings());

    const uint64_t before = bytes_read();
    const std::vector<CompletedScanRank> ranks = must(db->get_completed_scan_ranks());
    const uint64_t pages = (bytes_read() - before) / 4096;

    std::vector<std::string> rows;
    for (const CompletedScanRank& rank : ranks) {
        if (rank.keyword == "keyword 0" || rank.keyword == "monthly")
            rows.push_back(to_json_text(rank.avg_rank));
    }
    EXPECT_THAT(rows, ElementsAre("20.0", "19.0", "3.0", "5.0"));
    // Two scans for each of eleven keywords and one row more, far below the 602 scans stored.
    EXPECT_EQ(ranks.size(), 2 * project.keywords.size() + 1);
    // Not a page for each keyword, nor one for each of its scans.
    EXPECT_LT(pages, project.keywords.size()) << pages << " pages";
}

TEST_F(Store, PruningSparesOtherKeywordsAndScansThatAReportAwaits) {
    const Scan awaited = completed_scan("01");
    const Scan other_keyword = completed_scan("02", "drains");
    const Scan old = completed_scan("03");
    const Scan newest = completed_scan("04");
    must(db->insert_report_row(report_of(awaited)));

    // A limit of 0 means no pruning, not that nothing is kept.
    EXPECT_EQ(must(db->prune_scans(project.id, "plumber", 0)), 0);
    // Of the three plumber scans, the newest is kept by the limit and the awaited one by its
    // queued report, so one is deleted.
    EXPECT_EQ(must(db->prune_scans(project.id, "plumber", 1)), 1);
    EXPECT_TRUE(has(awaited) && has(other_keyword) && has(newest) && !has(old));
}

TEST_F(Store, AProjectTakesEverythingWithItOnceItsReportsHaveEnded) {
    const Scan scan = completed_scan("01");
    must(db->create_schedule({.id = "s", .project_id = project.id}));
    const ReportRecord report = must(db->insert_report_row(report_of(scan)));
    // A queued report blocks the deletion. Recovery ends the report, and the deletion then returns
    // the ids of the reports it removed.
    EXPECT_THAT(error_of(db->delete_project_with_reports(project.id)),
                HasSubstr("has 1 report still queued"));

    EXPECT_EQ(must(db->recover_interrupted_reports()), 1);
    EXPECT_THAT(must(db->delete_project_with_reports(project.id)), ElementsAre(report.id));
    EXPECT_THAT(must(db->get_scan_results(scan.id)), IsEmpty());
    EXPECT_THAT(must(db->get_schedules()), IsEmpty());
    EXPECT_FALSE(must(db->get_report(report.id)));
    // The project's row is gone, so the foreign key refuses a late report.
    EXPECT_EQ(error_of(db->insert_report_row(report_of(scan))), Database::foreign_key_failure);
}

TEST_F(Store, OtherReadsGoOnWhileManyScansAreDeletedAndTheLogIsEmptiedAfterwards) {
    // The functions read the member project when they are called, so each works on the project
    // that the loop has just stored.
    const std::vector<std::pair<const char*, std::function<void()>>> deletions = {
        {"deleting the project", [&] { must(db->delete_project_with_reports(project.id)); }},
        {"pruning its scans", [&] { EXPECT_EQ(must(db->prune_scans(project.id, "plumber", 1)), 119); }},
    };
    for (const auto& [name, deletion] : deletions) {
        SCOPED_TRACE(name);
        project = store_project(*db);
        // Two scans share each minute from 10:00 to 10:59, so pruning to one must also break a
        // tie: 120 - 1 = 119 go.
        for (int index = 0; index < 120; ++index) {
            const std::vector<std::vector<BusinessResult>> points(9, {rival, own});
            store_scan(*db, project, points, "plumber",
                       fmt::format("2026-03-01T10:{:02}:00+00:00", index / 2));
        }
        Recording<std::string> events;
        std::atomic<bool> is_over = false;
        std::jthread reader([&] {
            while (!is_over) {
                must(db->get_settings());
                events.add("read");
            }
        });
        while (events.all().empty())
            std::this_thread::yield();

        events.add("began");
        deletion();
        events.add("ended");
        is_over = true;
        reader.join();

        const std::vector<std::string> order = events.all();
        const auto began = std::ranges::find(order, "began");
        // The first read after the start may have begun earlier. The second began after the first
        // had ended, so two reads prove that one ran in full meanwhile.
        EXPECT_GE(std::count(began, std::ranges::find(order, "ended"), "read"), 2);
        EXPECT_EQ(must(size_of_file(db->path().string() + "-wal")), 0);
    }
}

TEST_F(Store, ADeletionCutShortLeavesNoScanOfTheProjectAfterTheNextStart) {
    const Scan scan = completed_scan("01");
    // With foreign keys off the project's row goes but its scans stay, which is the state that a
    // deletion cut short leaves behind.
    run_sql(db->path(),
            fmt::format("PRAGMA foreign_keys = OFF; DELETE FROM projects WHERE id = '{}'", project.id));
    const Scan kept = store_scan(*db, store_project(*db), {{own}});

    EXPECT_EQ(must(db->delete_orphaned_scans()), 1);
    EXPECT_FALSE(has(scan));
    EXPECT_THAT(must(db->get_scan_results(scan.id)), IsEmpty());
    EXPECT_TRUE(has(kept));
}

TEST_F(Store, AReportOnlyMovesForwardAndIsReusedUnlessItFailed) {
    const NewReport wanted = report_of(completed_scan("01"));
    const auto create = [&] {
        // std::get throws when an existing report is returned instead, so each call of create also
        // proves that a new one was made.
        return std::get<ReportRecord>(must(db->get_or_create_prospect_report(wanted))).id;
    };
    EXPECT_TRUE(must(db->fail_report(create(), "no browser")));

    const std::string id = create();
    // A report still queued accepts neither a result nor extras; it has to be collecting before it
    // can be completed. Once complete, it can no longer fail.
    EXPECT_FALSE(must(db->complete_report(id, "{}", "{}", 2)));
    EXPECT_FALSE(must(db->set_report_extras_json(id, "{}")));
    EXPECT_TRUE(must(db->mark_report_collecting(id)));
    EXPECT_TRUE(must(db->complete_report(id, "{}", R"({"overall":71})", 2)));
    EXPECT_FALSE(must(db->fail_report(id, "too late")));

    const auto reused = std::get<ListedReport>(must(db->get_or_create_prospect_report(wanted)));
    EXPECT_EQ(reused.summary.id, id);
    EXPECT_EQ(reused.score_json, R"({"overall":71})");
    EXPECT_EQ(reused.summary.project_name, project.name);
}

TEST_F(Store, ReportsAreFilteredBeforeTheListIsCut) {
    const Scan scan = completed_scan("01");
    // The client report is the oldest of 202, so a list cut to 200 before filtering would lose it.
    must(db->insert_report_row(report_of(scan, ReportKind::Client)));
    for (int count = 0; count < 201; ++count) {
        must(db->insert_report_row(report_of(scan)));
    }
    run_sql(db->path(), "UPDATE reports SET score_json = 'broken'");
    EXPECT_EQ(must(db->list_reports(std::nullopt, std::nullopt)).size(), 200u);
    EXPECT_EQ(must(db->list_reports(project.id, ReportKind::Client)).size(), 1u);
}

TEST_F(Store, TheLogIsFilteredSearchedAndPruned) {
    db->log(LogCategory::Scan, LogSeverity::Info, "scan_started", "It's Begun",
            Json::object({{"b", 1}, {"a", 2}}));
    db->log(LogCategory::Scan, LogSeverity::Error, "scan_failed", "No browser");
    db->log(LogCategory::Export, LogSeverity::Info, "old", "Long ago");
    run_sql(db->path(),
            "UPDATE system_logs SET timestamp = '2020-01-01T00:00:00+00:00' WHERE event_type = 'old'");
    const auto events = [&](const LogQuery& query) {
        std::vector<std::string> found;
        for (const LogEntry& entry : must(db->get_logs(query))) {
            found.push_back(entry.event_type + entry.details.value_or(""));
        }
        return found;
    };

    EXPECT_THAT(events({.search = "it's begun"}), ElementsAre(R"(scan_started{"a":2,"b":1})"));
    EXPECT_THAT(events({.category = "scan", .severity = "error"}), ElementsAre("scan_failed"));
    // The log runs from newest to oldest, so skipping two entries reaches the one dated back to
    // 2020.
    EXPECT_THAT(events({.limit = 1, .offset = 2}), ElementsAre("old"));
    EXPECT_EQ(must(db->prune_logs("2021-01-01T00:00:00+00:00")), 1);
}

}  // namespace
}  // namespace korvalune::test
