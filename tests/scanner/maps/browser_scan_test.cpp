/*
 * Runs browser scans with a real Chrome against a local imitation of the map search, and checks
 * what comes back for each point. A test describes the page for a point in a callback; `run`
 * serves it, and `run_against` builds the points, starts the scan and gathers the results in
 * `points`. The scan's settings live in the fixture, so a test changes them before a run and they
 * hold for its later runs as well. An error can belong to one point, found in `points`, or to the
 * whole scan, found in the returned outcome.
 */
#include "scanner/maps/browser_scan.h"

#include <atomic>
#include <csignal>
#include <latch>

#include "support/browser_leftovers.h"
#include "support/maps_stand_in.h"
#include "support/mounted_file.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

Json list_of(Json::Array businesses) {
    return Json::object({{"businesses", std::move(businesses)}});
}

/// Point N lies at latitude N, which is how an answer tells where the browser claims to be.
class BrowserScanTest : public testing::Test {
protected:
    // Serves `answer` for each search and checks the request on the way. Point 2, for instance,
    // has to arrive with the centre "2.0000000,-0.5000000,14z", and its latitude is then cut back
    // to the index 2.
    Result<> run(size_t point_count, const std::function<Json(size_t point)>& answer) {
        const HttpStandIn maps(map_search_page([&](const Json& search) {
            const double latitude = search["latitude"].as_number().value();
            EXPECT_EQ(search["keyword"], Json(scan.keyword));
            EXPECT_EQ(search["centre"], Json(fmt::format("{:.7f},-0.5000000,14z", latitude)));
            return answer(static_cast<size_t>(latitude));
        }));
        return run_against(maps.url(), point_count);
    }

    // Starts with fresh points and an empty result map, so a test may run several scans in turn
    // and the last one's results are what it sees.
    Result<> run_against(std::string url, size_t point_count) {
        scan.maps_url = std::move(url);
        scan.points.clear();
        for (size_t index = 0; index < point_count; ++index) {
            scan.points.push_back({static_cast<double>(index), -0.5});
        }
        points.clear();
        // Each point may be delivered once; a second delivery fails the test. A point over the
        // limit is put in the map before it is refused, so `points` can hold one more than
        // `kept_points`.
        const auto keep = [&](size_t index, Result<MapListings> listings) -> Result<> {
            EXPECT_TRUE(points.emplace(index, std::move(listings)).second);
            if (points.size() > kept_points) return fail("database or disk is full");
            return {};
        };
        Result<> outcome = run_browser_scan(scan, clock, keep, stop.get_token());
        // Checked after successful and failed scans alike, since a browser must not outlive its
        // scan however that ended.
        EXPECT_TRUE(chrome_left_nothing());
        return outcome;
    }

    // Expects the point to have been delivered without an error; a test for a failed point reads
    // `points` directly.
    std::vector<std::string> names_at(size_t point) {
        std::vector<std::string> names;
        for (const BusinessResult& business : must(points.at(point)).businesses) {
            names.push_back(business.name);
        }
        return names;
    }

    // SIGKILL cannot be caught, so Chrome gets no chance to shut down in an orderly way.
    static void kill_chrome() {
        for (const int id : chrome_processes()) {
            ::kill(id, SIGKILL);
        }
    }

    // Holds an accent, a space and characters with a meaning of their own in a URL. `run` compares
    // the keyword that arrives with this one, so a slip in the escaping shows in each test that
    // uses it.
    BrowserScan scan{.keyword = "café & bar/grill 100%?"};
    SkippingClock clock;
    std::stop_source stop;
    std::map<size_t, Result<MapListings>> points;
    /// How many points are taken before the rest are refused.
    size_t kept_points = SIZE_MAX;
};

// Seven points are shared by three tabs, and each list offers 40 businesses of which 20 are to be
// kept. Joe stands at index `point * 3`, a different place in each list, so results mixed up
// between tabs would be noticed; for point 6 that is index 18, still among the 20.
TEST_F(BrowserScanTest, TabsSideBySideEachScrollThroughTheirOwnPointsList) {
    scan.settings.concurrency = 3;
    std::latch first_three(3);
    must(run(7, [&](size_t point) {
        // None of the first three answers is sent until all three searches have come in, which
        // needs three tabs working at once. Later points must not touch the latch, whose count is
        // then used up.
        if (point < 3) first_three.arrive_and_wait();
        Json::Array businesses = rivals(40);
        businesses[point * 3] = json(R"({"name": "Joe's <水道>", "website": "https://www.joe.example/a",
            "placeId": "ChIJ-joe", "rating": 4.6, "reviews": 1807, "category": "Plumber", "address": "12 Hay St",
            "latitude": -31.92, "longitude": 115.8055})");
        return list_of(businesses);
    }));

    for (size_t point = 0; point < 7; ++point) {
        ASSERT_EQ(names_at(point).size(), 20);
        EXPECT_EQ(names_at(point)[point * 3], "Joe's <水道>");
    }
    const BusinessResult joe = points.at(0)->businesses[0];
    EXPECT_THAT(joe.place_url.value(), testing::StartsWith(scan.maps_url + "/maps/place/"));
    // The website is reduced to its host, and the other details must come through as they were
    // served.
    EXPECT_EQ(Json(joe), Json(BusinessResult{joe.name, 4.6, 1807, "ChIJ-joe", joe.place_url,
                                             "www.joe.example", "12 Hay St", -31.92, 115.8055, "Plumber"}));
    // The first search of each tab starts without a pause, so 7 points in 3 tabs make 4 pauses.
    // The clock skips them, and their lengths are checked instead.
    EXPECT_THAT(
        clock.pauses(),
        testing::AllOf(testing::SizeIs(4), testing::Each(testing::AllOf(testing::Ge(2s), testing::Le(5s)))));
}

// With advertisements ignored, the sponsored B is passed over and the later, ordinary B takes
// second place. With them counted, the sponsored B comes first and the ordinary one is its
// duplicate. The second A is dropped in both runs.
TEST_F(BrowserScanTest, AdvertisementsCountOnlyWhenAsked) {
    const auto answer = [](size_t) {
        return json(
            R"({"businesses": [{"name": "B", "sponsored": true}, {"name": "A"}, {"name": "A"}, {"name": "B"},
                                       {"name": "C", "sponsored": true}]})");
    };
    must(run(1, answer));
    EXPECT_THAT(names_at(0), testing::ElementsAre("A", "B"));
    scan.settings.ignore_sponsored = false;
    must(run(1, answer));
    EXPECT_THAT(names_at(0), testing::ElementsAre("B", "A", "C"));
}

TEST_F(BrowserScanTest, GetsThroughConsentAndReadsASingleMatchAndNoMatch) {
    const std::vector<std::string> views = {"consent", "place", "no_results"};
    must(run(3, [&](size_t point) {
        return Json::object({{"view", views[point]}, {"businesses", rivals(9)}});
    }));

    EXPECT_EQ(names_at(0).size(), 9);
    // Nine results are fewer than the 20 wanted, but the list really ended there, so it does not
    // count as cut short.
    EXPECT_EQ(points.at(0)->cut_short, std::nullopt);
    ASSERT_THAT(names_at(1), testing::ElementsAre("Rival 1"));
    const BusinessResult only = points.at(1)->businesses[0];
    // The id and the link are copied from the result itself, so this comparison covers the other
    // fields; the id's form is checked on the next line.
    EXPECT_EQ(Json(only), Json(BusinessResult{"Rival 1", 4.2, 31, only.place_id, only.place_url,
                                              "only.example", "12 Hay St, Perth", 0, 0, "Plumber"}));
    EXPECT_THAT(only.place_id.value(), testing::StartsWith("ChIJ"));
    EXPECT_THAT(names_at(2), testing::IsEmpty());
}

TEST_F(BrowserScanTest, AConsentPageWhoseAnswerCannotBeSentSaysWhyAndNotThatTheLayoutChanged) {
    // The usual patience: the failed load is seen as soon as Chrome gives up on it, which on a busy machine
    // can take more than a few seconds after the consent page was answered.
    const std::pair<std::string, std::string> hosts[] = {
        // Nothing here answers for the name.
        {"", "consent.google.com could not be reached (ERR_"},
        // The host is there, and nothing takes the connection.
        {"203.0.113.10 consent.google.com\n",
         "consent.google.com could not be reached (ERR_CONNECTION_REFUSED)"},
    };
    for (const auto& [lines, reason] : hosts) {
        // Has to be in place before the scan starts, so that Chrome looks the name up in this
        // version of the file.
        const MountedFile file("/etc/hosts", "127.0.0.1 localhost\n" + lines);
        // The scan as a whole succeeds: a consent page that cannot be answered is an error of its
        // point.
        must(run(1, [](size_t) { return json(R"({"view": "consent", "posts": true, "businesses": []})"); }));
        EXPECT_THAT(error_of(points.at(0)),
                    testing::StartsWith("Google's consent page could not be answered: " + reason));
    }
}

// The page has 30 businesses but stops at 8, short of the 20 wanted. What was read is kept, with a
// note saying why there is no more. The shorter patience only saves waiting.
TEST_F(BrowserScanTest, AStalledListSaysSo) {
    scan.patience.more_results = 500ms;
    must(run(1, [](size_t) { return Json::object({{"businesses", rivals(30)}, {"stall_after", 8}}); }));
    EXPECT_EQ(names_at(0).size(), 8);
    EXPECT_EQ(points.at(0)->cut_short, "The results list stopped loading after 8 of 20 results");
}

TEST_F(BrowserScanTest, APageThatIsNotUnderstoodIsAnErrorAndCanBeKept) {
    scan.patience.first_results = 1s;
    const fs::path folder = home() / "pages";
    ::setenv("KORVALUNE_DUMP_HTML", folder.c_str(), 1);
    // Unset again straight after the run, so that neither the second half of this test nor a later
    // one writes pages.
    must(run(1, [](size_t) { return json(R"({"view": "strange"})"); }));
    ::unsetenv("KORVALUNE_DUMP_HTML");
    EXPECT_THAT(error_of(points.at(0)), HasSubstr("no results list that could be read"));
    EXPECT_THAT(must(read_file(*fs::directory_iterator(folder))), HasSubstr("<title>Maps</title>"));

    const HttpStandIn broken([](const auto&) { return StandInReply{500, "Sorry"}; });
    must(run_against(broken.url(), 1));
    EXPECT_EQ(error_of(points.at(0)), "The search page answered HTTP 500 Internal Server Error");
}

// Points 0 and 1 are blocked, point 2 succeeds and starts the count anew, and points 3, 4 and 5
// make three in a row. The sixth point is still delivered with its own error before the scan ends,
// and the remaining three are not.
TEST_F(BrowserScanTest, ThreeBlockedPointsInARowEndTheScan) {
    const Result<> outcome =
        run(9, [](size_t point) { return point == 2 ? list_of(rivals(1)) : json(R"({"view": "blocked"})"); });
    EXPECT_THAT(error_of(outcome), HasSubstr("blocked 3 searches in a row"));
    EXPECT_EQ(points.size(), 6);
    EXPECT_THAT(error_of(points.at(5)), HasSubstr("blocked this search"));
}

// With a single tab the count is exact: two points are taken, the third is searched and refused,
// and a fourth search would show that the scan had gone on.
TEST_F(BrowserScanTest, APointThatIsRefusedEndsTheScanWithItsErrorAndNothingMoreIsSearched) {
    scan.settings.concurrency = 1;
    kept_points = 2;
    std::atomic<int> searches = 0;
    const Result<> outcome = run(9, [&](size_t) {
        ++searches;
        return list_of(rivals(1));
    });
    EXPECT_EQ(error_of(outcome), "database or disk is full");
    EXPECT_EQ(searches, 3);
}

// Chrome is killed while the page still waits for its answer. Point 1 loses it on the first visit
// and succeeds on the second; point 2 loses it on both and is given up, and point 3 must still be
// searched after that.
TEST_F(BrowserScanTest, AKilledChromeIsRestartedAndThePointTriedOnceMore) {
    std::atomic<int> visits[4] = {};
    must(run(4, [&](size_t point) {
        const int visit = ++visits[point];
        if ((point == 1 && visit == 1) || point == 2) kill_chrome();
        return list_of(rivals(1));
    }));
    EXPECT_TRUE(points.at(0) && points.at(1) && points.at(3));
    EXPECT_THAT(error_of(points.at(2)), HasSubstr("The browser crashed or hung"));
    EXPECT_EQ(visits[2], 2);
}

TEST_F(BrowserScanTest, AllTabsMoveToTheRestartedChrome) {
    scan.settings.concurrency = 3;
    std::atomic<int> searches = 0;
    must(run(8, [&](size_t) {
        // The count goes on rising, so it equals 4 once and Chrome is killed a single time, while
        // other tabs may have searches under way.
        if (++searches == 4) kill_chrome();
        return list_of(rivals(1));
    }));
    for (size_t point = 0; point < 8; ++point) {
        EXPECT_EQ(names_at(point).size(), 1);
    }
}

// The stop arrives while point 1 is being answered, so that point is not delivered and point 0 is
// the only one left. Being stopped is no error of the scan.
TEST_F(BrowserScanTest, AStopAbandonsTheSearchUnderWay) {
    must(run(5, [&](size_t point) {
        if (point == 1) stop.request_stop();
        return list_of(rivals(1));
    }));
    EXPECT_EQ(points.size(), 1);
}

}  // namespace
}  // namespace korvalune::test
