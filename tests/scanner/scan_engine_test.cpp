/*
 * Follows scans and reports through the engine's queue to what they leave in the database, in the
 * events and in the spending. Each test builds an `EngineRig` with a service that answers, fails
 * or stays silent. SQL triggers make the store refuse certain writes, and destroying the rig
 * stands for quitting the program. The last test covers the daily limits, which need no engine.
 */
#include "scanner/daily_usage.h"
#include "scanner/engine_rig.h"

namespace korvalune::test {
namespace {

StandInReply always_found(const StandInRequest&) {
    return EngineRig::found();
}

// Keeps requests open, so a test can wait until a known number has been sent and then act while
// the scan is still running.
StandInReply never_answers(const StandInRequest&) {
    return {.delivery = StandInReply::Delivery::Silence};
}

// The failed scan leaves the ranks unset and deletes nothing, so the two earlier scans and itself
// make 3. The completed one then prunes down to the single scan allowed, and with the failed one,
// which stays, 2 remain.
TEST(ScanEngine, OnlyACompletedScanUpdatesTheRanksAndPrunes) {
    std::atomic<bool> is_down = true;
    EngineRig rig([&](const auto&) { return is_down ? StandInReply{500, "down"} : EngineRig::found(); });
    must(rig.db->update_settings({.keep_last_scans_per_keyword = 1}));
    const Scan first = store_scan(*rig.db, rig.project, {{}});
    store_scan(*rig.db, rig.project, {{}});

    EXPECT_EQ(rig.await(rig.enqueue())["message"],
              "All 9 points failed: DataForSEO request failed (HTTP 500 Internal Server Error): down");
    EXPECT_EQ(must(rig.db->get_scans_by_project(rig.project.id)).size(), 3);
    EXPECT_FALSE(must(rig.db->get_project(rig.project.id))->last_scan_ranks);

    is_down = false;
    EXPECT_EQ(rig.await(rig.enqueue())["status"], "completed");
    // Each of the nine points ranks second: the advertisement does not count and one rival stands
    // before the business.
    EXPECT_EQ(must(rig.db->get_project(rig.project.id))->last_scan_ranks, GridRanks(9, 2));
    EXPECT_FALSE(must(rig.db->get_scan(first.id)));
    EXPECT_EQ(must(rig.db->get_scans_by_project(rig.project.id)).size(), 2) << "the failed one stays";
}

// The trigger refuses the centre point alone, so the other eight of the nine are saved. The scan
// fails all the same, with the store's own message.
TEST(ScanEngine, APointThatCannotBeStoredFailsTheScan) {
    EngineRig rig(always_found);
    run_sql(rig.db->path(), R"sql(CREATE TRIGGER full BEFORE INSERT ON scan_results WHEN NEW.is_center
                                  BEGIN SELECT RAISE(FAIL, 'disk full'); END)sql");
    EXPECT_EQ(rig.await(rig.enqueue())["message"], "Only 8 of 9 points could be saved: disk full");
}

// The trigger blocks changes of the status but not the results, so the nine points are stored
// while the scan's row cannot be finished.
TEST(ScanEngine, AFinalStatusThatTheStoreRefusesStandsForEveryReaderAndIsStoredOnceItCanBe) {
    EngineRig rig(always_found);
    run_sql(rig.db->path(), R"sql(CREATE TRIGGER full BEFORE UPDATE OF status ON scans
                                  BEGIN SELECT RAISE(FAIL, 'database or disk is full'); END)sql");
    const std::string id = rig.enqueue();
    EXPECT_EQ(rig.await(id)["message"], "Failed to store the scan's status: database or disk is full");

    const Scan stored = must(rig.db->get_scan(id)).value();
    EXPECT_EQ(stored.status, ScanStatus::Running);
    // The row still says Running, and the engine lays the end it remembers over it. Without that,
    // a reader would take a scan that is over for one still under way.
    const Scan answered = rig.engine.with_unstored_end(stored);
    EXPECT_EQ(answered.status, ScanStatus::Failed);
    EXPECT_EQ(answered.completed_points, 9);
    EXPECT_TRUE(answered.completed_at);
    EXPECT_EQ(rig.engine.with_unstored_ends(std::vector{stored}).front(), answered);

    // Nothing is asked of the engine after this, so it has to try the write again by itself.
    run_sql(rig.db->path(), "DROP TRIGGER full");
    EXPECT_TRUE(eventually([&] { return must(rig.db->get_scan(id))->status == ScanStatus::Failed; }));
    EXPECT_EQ(must(rig.db->get_scan(id))->completed_points, 9);
    EXPECT_EQ(must(rig.db->get_scan(id))->completed_at, answered.completed_at) << "the moment it ended";
}

TEST(ScanEngine, AFullQueueRefusesBothKindsOfJobAndKeepsNoClaim) {
    EngineRig rig(never_answers);
    rig.enqueue();
    // Nine points and the account's check make 10 requests. Seeing them proves that the first scan
    // has left the queue; otherwise it would take up a place there and the loop would hit the
    // limit too early.
    ASSERT_TRUE(eventually([&] { return rig.service.requests().size() == 10; }));
    for (size_t count = 0; count < ScanEngine::max_queued_jobs; ++count) {
        rig.enqueue();
    }

    // The claim is handed over with a job that is refused. It has to be given up then, or the
    // count of native scans below would stay at 1.
    EXPECT_EQ(error_of(rig.engine.enqueue_scan(rig.project, "more", rig.settings, ScanOrigin::Mcp,
                                               rig.engine.claim_native_scan())),
              "Scan queue is full");
    EXPECT_EQ(error_of(rig.engine.enqueue_report({})), "Report queue is full");
    // A hundred waiting scans of nine points each; the running one is not included. Positions
    // count from 0, so the last in the queue is at 99.
    EXPECT_EQ(rig.engine.queued_api_points(), 900);
    EXPECT_EQ(rig.engine.queued_native_scans(), 0);
    EXPECT_EQ(rig.events.payloads("scan-queued").back()["queue_position"], 99);
}

TEST(ScanEngine, QuittingLeavesTheScanForRecoveryAndCountsWhatWasSent) {
    std::string scan_id;
    {
        // The end of this block destroys the engine while its nine searches are unanswered.
        EngineRig rig(never_answers);
        scan_id = rig.enqueue();
        ASSERT_TRUE(eventually([&] { return rig.service.requests().size() == 10; }));
    }
    const auto db = open_database();
    EXPECT_EQ(must(db->get_scan(scan_id))->status, ScanStatus::Running);
    EXPECT_TRUE(must(db->get_scan_results(scan_id)).empty());
    // Nine searches at 0.002 each. They were sent, so they count as spent although no answer came.
    EXPECT_NEAR(must(db->get_spend_summary()).total_usd, 0.018, 1e-9);
}

TEST(ScanEngine, QuittingBeforeQueueTasksAreAcknowledgedCountsThem) {
    {
        EngineRig rig(never_answers);
        rig.settings.dataforseo_mode = "priority";
        rig.enqueue();
        // The account's check and one request that carries all nine tasks. The spending below
        // still counts nine tasks, not one request.
        ASSERT_TRUE(eventually([&] { return rig.service.requests().size() == 2; }));
    }
    EXPECT_NEAR(must(open_database()->get_spend_summary()).total_usd, 9 * 0.0012, 1e-9);
}

TEST(ScanEngine, AReportJobThatThrowsFailsItsQueuedReportAndTheWorkerGoesOn) {
    EngineRig rig(always_found,
                  [](const ReportJob&, const auto&) -> Result<> { throw std::runtime_error("boom"); });
    const Scan scan = store_scan(*rig.db, rig.project, {{}});
    const ReportRecord report = must(rig.db->insert_report_row({rig.project.id, scan.id, "place", "Rival"}));
    must(rig.engine.enqueue_report({report.id, rig.project.id, scan.id, "place"}));

    // The scan waits behind the report in the same queue. Its completion shows that the worker
    // survived the exception, and also that the report's end can be read without waiting for it.
    EXPECT_EQ(rig.await(rig.enqueue())["status"], "completed");
    EXPECT_EQ(must(rig.db->get_report(report.id))->status, ReportStatus::Failed);
    EXPECT_EQ(rig.events.payloads("report-progress").at(0)["detail"], "report collection panicked: boom");
    EXPECT_EQ(rig.logged("report_failed"), 1);
}

TEST(ScanEngine, IsIdleOnlyOnceEveryJobHasRunToItsEnd) {
    // Declared before the rig so that it outlives the engine, whose report job refers to it.
    std::atomic<bool> released = false;
    EngineRig rig(always_found, [&](const ReportJob&, const auto&) -> Result<> {
        released.wait(false);
        return {};
    });
    const Scan scan = store_scan(*rig.db, rig.project, {{}});
    const ReportRecord report = must(rig.db->insert_report_row({rig.project.id, scan.id, "place", "Rival"}));
    EXPECT_TRUE(rig.engine.idle());

    must(rig.engine.enqueue_report({report.id, rig.project.id, scan.id, "place"}));
    rig.enqueue();
    // The report has been taken from the queue and blocks, which leaves the scan as the one
    // waiting job.
    EXPECT_TRUE(eventually([&] { return rig.engine.queued_jobs() == 1; }));
    EXPECT_FALSE(rig.engine.idle()) << "while the report runs and the scan waits";
    // The value must change before the notification, because a woken waiter looks at it again and
    // sleeps on if it is still false.
    released = true;
    released.notify_all();
    EXPECT_TRUE(eventually([&] { return rig.engine.idle(); }));
}

// The rows sit on both sides of each limit. A count of 40 is still yellow, but one more scan would
// make it red, so the guardrail is active there already.
TEST(DailyUsage, TheGuardrailStartsOneScanBeforeRed) {
    const std::tuple<int, const char*, bool> cases[] = {{30, "green", false},
                                                        {31, "yellow", false},
                                                        {39, "yellow", false},
                                                        {40, "yellow", true},
                                                        {41, "red", true}};
    for (const auto& [count, health, guardrail] : cases) {
        EXPECT_EQ(daily_scan_info(count).health, health) << count;
        EXPECT_EQ(daily_scan_info(count).guardrail_active, guardrail) << count;
    }
}

}  // namespace
}  // namespace korvalune::test
