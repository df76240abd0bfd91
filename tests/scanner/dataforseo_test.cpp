/*
 * Tests the DataForSEO scanner at two levels. The wire and price tests call single functions that
 * build requests, read results, match acknowledgements and judge the balance. The live and queue
 * tests run whole scans through EngineRig, whose handler plays the service, and then look at the
 * final message, stored results, logged events and spend. Several handlers hold back answers until
 * progress events arrive, which forces one particular order of concurrent replies.
 */
#include "base/text.h"
#include "scanner/dataforseo/acknowledgements.h"
#include "scanner/dataforseo/prices.h"
#include "scanner/dataforseo/task_result.h"
#include "scanner/engine_rig.h"

namespace korvalune::test {
namespace {

using namespace dataforseo;
using namespace std::chrono_literals;

TEST(DataforseoWire, RequestsEscapeTheKeywordAndAreCutIntoHundreds) {
    EXPECT_EQ(
        to_json_text(build_live_request("c++ 100%", {52.5, -13.4})),
        R"({"keyword":"c%2B%2B 100%25","location_coordinate":"52.5000000,-13.4000000,14z","depth":20,)"
        R"("max_crawl_pages":5,"search_this_area":false,"se_domain":"google.com","language_code":"en"})");
    // 250 points make chunks of 100, 100 and 50. The tag is the index in the whole grid, so the
    // last chunk starts at 200 and not at 0.
    const auto chunks = build_priority_requests(std::vector<GridPoint>(250), "pizza", 1);
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[2].size(), 50);
    EXPECT_EQ(chunks[2][0].tag, "200");
}

TEST(DataforseoWire, ABusinessBelowTheTwentiethIsFoundWithoutARank) {
    // Twenty-two rivals put the searched business in 23rd place: found, but beyond the twenty that
    // can have a rank or appear in top_results. The rival's second figure, three billion, does not
    // fit a signed 32-bit integer.
    std::vector<SerpItem> items(22, {"maps_search", "Rival", Rating{4.5, 3'000'000'000}});
    items.push_back({"maps_search", "Ours"});
    const PointResult point =
        task_to_point_result({.status_code = 20000, .result = {{{items}}}}, 0, "ours", 0.002);
    EXPECT_TRUE(point.found);
    EXPECT_FALSE(point.rank);
    EXPECT_EQ(point.top_results, std::vector<BusinessResult>(20, {"Rival", 4.5}));
    EXPECT_EQ(point.cost_usd, 0.002);
}

TEST(DataforseoWire, OddAcknowledgementsNeverShiftATaskToAnotherPoint) {
    const auto tag = [](const char* text) { return PostedTaskData{text}; };
    // Holds ids accepted earlier. A repeated id must become an error for its point, or two points
    // would wait for the same task.
    std::set<std::string> seen = {"earlier"};
    std::map<size_t, std::string> fates;
    // Points 100 to 105 are expected. A tag in that range wins over position: "a" comes first but
    // belongs to 103. Without a usable tag the position counts, so "b" goes to 101, and "d", whose
    // tag 7 is out of range, to 104. "c" repeats the taken tag 103 and is dropped, leaving 102
    // without an answer. The seventh entry has no point.
    const std::vector<PostedTask> acks = {{"a", 20100, "", 0, tag("103")},
                                          {"b", 20100},
                                          {"c", 20100, "", 0, tag("103")},
                                          {"earlier", 20100, "", 0, tag("100")},
                                          {"d", 40501, "Invalid", 0, tag("7")},
                                          {"", 20000},
                                          {"surplus", 20100}};
    for (const SubmitAck& fate : map_post_acks(100, 6, acks, seen)) {
        // Appends instead of assigning, so a point reported twice would show up as two texts run
        // together.
        fates[fate.point_index] += fate.task_id ? *fate.task_id : fate.task_id.error();
    }
    EXPECT_EQ(fates, (decltype(fates){{100, "duplicate task id in submission ack: earlier"},
                                      {101, "b"},
                                      {102, "no submission ack received for this point"},
                                      {103, "a"},
                                      {104, "task rejected (40501): Invalid"},
                                      {105, "task acknowledged without an id"}}));
}

TEST(DataforseoPrices, TheBalanceMustCoverTheScanAndAMargin) {
    // 100 points at $0.002 cost $0.20, and a margin of a fifth makes $0.24, so a balance of
    // exactly that amount is enough.
    EXPECT_TRUE(balance_sufficient(100, ApiMode::Live, 0.24));
    // The $12.00 matches 5000 × 0.002 × 1.2, the live price with the same margin. The priority
    // price seen in the queue tests, 0.0012, would give $7.20, so the capitalised name is not read
    // as "priority".
    EXPECT_EQ(error_of(balance_sufficient(5000, api_mode_of("Priority"), -0.2)),
              "insufficient DataForSEO account balance (-$0.2000 remaining, scan needs ~$12.00)");
}

TEST(DataforseoLive, ReachingTheCapSendsNothing) {
    EngineRig rig([](const auto&) { return EngineRig::found(); });
    must(rig.db->insert_api_usage({"dataforseo", "live", std::nullopt, 1, 0.5}));
    // The cap equals the recorded $0.50 plus the cost of nine points, $0.518 in all. Merely
    // reaching it stops the scan before any search is sent; the 0.519 below leaves room and the
    // same scan completes.
    rig.settings.dataforseo_monthly_cap_usd = 0.5 + 0.002 * 9;
    EXPECT_TRUE(rig.await(rig.enqueue())["message"].as_text()->starts_with(
        "Monthly DataForSEO spend cap reached: $0.52"));
    EXPECT_EQ(rig.service.requests().size(), 1) << "the account's check alone";
    EXPECT_EQ(rig.logged("dataforseo_monthly_cap_met"), 1);

    rig.settings.dataforseo_monthly_cap_usd = 0.519;
    EXPECT_EQ(rig.await(rig.enqueue())["status"], "completed");
}

TEST(DataforseoLive, ThreeRefusalsAlikeStopAllButTheOpeningWave) {
    EngineRig rig([](const auto&) { return StandInReply{401}; });
    // An 11 by 11 grid has 121 points. The 100 of the opening wave are already under way when the
    // abort is decided, so they count as completed and the other 21 are never sent.
    rig.project.grid_size = 11;
    const Json end = rig.await(rig.enqueue());
    EXPECT_EQ(
        end["message"],
        "DataForSEO scan aborted: first 3 points all failed identically: invalid DataForSEO credentials");
    EXPECT_EQ(end["completed"], 100);
    EXPECT_EQ(rig.spend(), 0);
}

TEST(DataforseoLive, AnswersThatFollowAnAbortAreKeptAndTheAbortIsLogged) {
    std::atomic<int> searches = 0;
    EngineRig rig([&](const auto&) {
        if (++searches <= 3) return StandInReply{402};
        // The first event is the scan's start.
        eventually([&] { return rig.events.payloads("scan-progress").size() > 3; });
        return EngineRig::found();
    });
    EXPECT_EQ(rig.await(rig.enqueue())["status"], "completed");
    EXPECT_EQ(rig.logged("dataforseo_live_abort_partial"), 1);
    EXPECT_NEAR(rig.spend(), 6 * 0.002, 1e-9);
}

TEST(DataforseoLive, EachPointIsStoredAndAnnouncedAsSoonAsItsOwnAnswerIsRead) {
    std::atomic<int> searches = 0;
    EngineRig rig([&](const auto&) {
        // The first search is answered only once the eight after it are stored and announced.
        if (++searches == 1) {
            // One start event plus eight points. If results were stored in grid order or as a
            // batch, these events could not arrive while the first answer is held back.
            eventually([&] { return rig.events.payloads("scan-progress").size() == 1 + 8; });
        }
        return EngineRig::found();
    });
    EXPECT_EQ(rig.await(rig.enqueue())["status"], "completed");
    const auto progress = rig.events.payloads("scan-progress");
    // The scan's start, its nine points, and its end.
    ASSERT_EQ(progress.size(), 1 + 9 + 1);
    for (size_t index = 1; index <= 9; ++index) {
        EXPECT_EQ(progress[index]["completed"], index) << "one count for each point, in the order stored";
    }
    EXPECT_NEAR(rig.spend(), 9 * 0.002, 1e-9);
}

TEST(DataforseoLive, AStatusWithoutAPhraseIsNamedAsUnknown) {
    // 522 is not a registered HTTP status, so there is no phrase to print; the reply's body is
    // added to the message instead.
    EngineRig rig([](const auto&) { return StandInReply{522, "origin down"}; });
    EXPECT_EQ(rig.await(rig.enqueue())["message"],
              "All 9 points failed: DataForSEO request failed (HTTP 522 <unknown status code>): origin down");
}

/// Accepts nine tasks whose ids need escaping, and leaves the ready list and the fetches to the test.
HttpStandIn::Handler task_queue(HttpStandIn::Handler ready, HttpStandIn::Handler fetch) {
    // Captures by copy, since the returned handler outlives this call. Whatever is neither a ready
    // list nor a fetch is treated as the submission and acknowledged.
    return [=](const StandInRequest& request) {
        if (request.path().ends_with("/tasks_ready")) return ready(request);
        // Compares the raw target, so a fetch is recognised only if the slash and question mark of
        // the id were escaped.
        if (contains(request.target, "/task_get/advanced/task%2F%3F")) return fetch(request);
        Json::Array acks;
        for (int index = 0; index < 9; ++index) {
            // No tag is sent back, so tasks are matched to points by their position.
            acks.push_back(Json::object({{"id", fmt::format("task/?{}", index)}, {"status_code", 20100}}));
        }
        return EngineRig::reply(acks);
    };
}

TEST(DataforseoQueue, ProbesWhenTheReadyListStallsAndTimesOutWhatNeverFinishes) {
    // The list holds a null id and a foreign id whose tag equals a real point. Neither may be
    // taken for a task of this scan, so the scanner has to fetch its tasks without being told they
    // are ready.
    const auto foreign_tasks = [](const auto&) {
        return EngineRig::reply(
            {json(R"({"result": [{"id": null, "tag": null}, {"id": "other", "tag": "0"}]})")});
    };
    // The last digit of the task id picks the fate: 0 and 1 keep returning a task status without a
    // result, 2 fails over HTTP, and the other six are found.
    EngineRig rig(task_queue(foreign_tasks, [](const StandInRequest& request) {
        if (request.target.ends_with("0")) return EngineRig::reply({json(R"({"status_code": 40601})")});
        if (request.target.ends_with("1")) return EngineRig::reply({json(R"({"status_code": 40602})")});
        return request.target.ends_with("2") ? StandInReply{500} : EngineRig::found();
    }));
    rig.settings.dataforseo_mode = "priority";
    const std::string scan_id = rig.enqueue();
    EXPECT_EQ(rig.await(scan_id)["status"], "completed");

    const auto results = must(rig.db->get_scan_results(scan_id));
    EXPECT_EQ(std::ranges::count(results, 2, &ScanResult::rank), 6);
    EXPECT_EQ(std::ranges::count(results, std::string("DataForSEO task timeout"), &ScanResult::error), 3);
    EXPECT_LT(rig.clock.skipped(), 1000s);
    // All nine are charged, including the three that timed out.
    EXPECT_NEAR(rig.spend(), 9 * 0.0012, 1e-9);
}

TEST(DataforseoQueue, OnlyThreeFailedListingsInARowEndTheScanAndItsPointsAndSpendStay) {
    std::atomic<int> listings = 0;
    const auto ready = [&](const auto&) {
        // Two failures, one good listing, then three failures make six calls. The success in
        // between resets the count, or the scan would have ended at the fourth call.
        return ++listings == 3 ? EngineRig::reply({json(R"({"result": [{"id": "task/?4"}]})")})
                               : StandInReply{402};
    };
    EngineRig rig(task_queue(ready, [](const auto&) { return EngineRig::found(); }));
    rig.settings.dataforseo_mode = "standard";
    const Json end = rig.await(rig.enqueue());

    EXPECT_EQ(end["message"],
              "DataForSEO task polling failed 3 times in a row: insufficient DataForSEO account balance");
    EXPECT_EQ(listings, 6);
    // Only task 4 was ever listed as ready, so it is the one point kept, while the spend covers
    // all nine submitted tasks.
    EXPECT_EQ(end["completed"], 1);
    EXPECT_NEAR(rig.spend(), 9 * 0.0006, 1e-9);
    EXPECT_EQ(rig.logged("dataforseo_scan_failed"), 1);
}

}  // namespace
}  // namespace korvalune::test
