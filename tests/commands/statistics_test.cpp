/*
 * Checks the figures that commands derive from stored scans: the competitors of one scan, their
 * trends, the movements within a period and the summary of a project. A test stores a project and
 * scans of it, calls the command and compares what comes back. A scan is given as a list of grid
 * points, each holding its listings from first to last, so the position of a listing is its rank.
 * Completion times decide which scan is newest.
 */
#include "base/text.h"
#include "commands/client_report/period_summary.h"
#include "commands/competitors.h"
#include "scanner/engine_rig.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;

// The two-digit day keeps text order equal to date order, so day(3) sorts before day(22). Numbers
// from 1 to 31 give a real date.
std::string day(int number) {
    return fmt::format("2026-03-{:02}T10:00:00+00:00", number);
}

/// Listings in which the project's business has that rank.
std::vector<BusinessResult> ranked(const Project& project, int rank) {
    std::vector<BusinessResult> listings;
    // Rank 3 gives Rival 1, Rival 2 and then the business; rank 1 skips the loop and gives the
    // business alone.
    for (int place = 1; place < rank; ++place) {
        listings.push_back({.name = fmt::format("Rival {}", place)});
    }
    listings.push_back({.name = project.business_name});
    return listings;
}

TEST(ScanCompetitors, AreGivenOnlyForAScanOfThatProject) {
    const auto db = open_database();
    const Project project = store_project(*db);
    const Scan scan = store_scan(*db, project, {ranked(project, 2)});

    EXPECT_TRUE(must(get_scan_competitors_impl(*db, project.id, scan.id)).competitors.at(1).is_target);
    EXPECT_EQ(error_of(get_scan_competitors_impl(*db, project.id, "none")), "Scan not found");
    EXPECT_EQ(error_of(get_scan_competitors_impl(*db, "none", scan.id)),
              "Scan does not belong to this project");
}

TEST(CompetitorTrends, FollowTheNewestLeadersThroughTwentyScansWithResults) {
    const auto db = open_database();
    const Project project = store_project(*db);
    for (int number = 1; number <= 22; ++number) {
        store_scan(*db, project, {ranked(project, 12)}, "plumber", day(number));
    }
    // This is the newest scan with results, but for another keyword. The plumber scan after it has
    // no points, so it must neither supply the leaders nor use up one of the twenty places.
    store_scan(*db, project, {{{.name = "Drains Inc"}}}, "drains", day(23));
    store_scan(*db, project, {}, "plumber", day(24));
    const auto trends = [&](int32_t limit, const std::optional<std::string>& keyword) {
        return must(get_competitor_trends_impl(*db, project.id, limit, keyword));
    };

    const std::vector<CompetitorTrendPoint> history = trends(1, "plumber").at(0).history;
    // Of the 22 plumber scans, the cap of twenty drops days 1 and 2. What is left runs from the
    // oldest to the newest.
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front().completed_at, day(3));
    EXPECT_EQ(history.back().completed_at, day(22));
    // Limits out of range are replaced: 0 gives six trends and 25 gives ten, although twelve
    // businesses could be shown.
    EXPECT_EQ(trends(0, "plumber").size(), 6u);
    EXPECT_EQ(trends(25, "plumber").size(), 10u);
    // Without a keyword the leaders come from the newest scan with results, the one for drains,
    // which knows a single business.
    EXPECT_THAT(trends(6, std::nullopt), ElementsAre(testing::Field(&CompetitorTrend::name, "Drains Inc")));
    EXPECT_TRUE(must(get_competitor_trends_impl(*db, "none", 6, std::nullopt)).empty());
}

TEST(CompetitorTrends, PassOverAScanSearchedNowhereAndCountOnlyThePointsSearched) {
    const auto db = open_database();
    const Project project = store_project(*db);
    const Scan partly = store_scan(*db, project, {ranked(project, 2)}, "plumber", day(1));
    store_turned_away_points(*db, partly, 1);
    store_turned_away_points(*db, store_scan(*db, project, {}, "plumber", day(2)), 3);

    const std::vector<CompetitorTrend> trends =
        must(get_competitor_trends_impl(*db, project.id, 2, "plumber"));
    ASSERT_THAT(trends, ElementsAre(testing::Field(&CompetitorTrend::name, "Rival 1"),
                                    testing::Field(&CompetitorTrend::name, project.business_name)));
    for (const CompetitorTrend& trend : trends) {
        ASSERT_EQ(trend.history.size(), 1u) << trend.name;
        // Found at 1 of 1 searched point is 100; counting the turned-away point as well would give
        // 50.
        EXPECT_EQ(trend.history[0].presence_pct, 100) << trend.name;
    }
    EXPECT_EQ(must(get_scan_competitors_impl(*db, project.id, partly.id)).total_points, 1);
}

TEST(CompetitorTrends, MatchByNameOnlyWhereAScanKnowsNoPlaceOfThatName) {
    const auto db = open_database();
    const Project project = store_project(*db);
    const BusinessResult other{.name = "Other"};
    const BusinessResult by_name{.name = "ACME"};
    // The business, spelled in capitals and without an id, is first, fourth and absent. That
    // averages (1 + 4) / 2 = 2.5 over the points where it was found, which are 2 of 3.
    store_scan(*db, project, {{by_name}, {other, other, other, by_name}, {other}}, "plumber", day(1));
    // The second point ties the name to a different place_id, so the name alone no longer counts
    // in this scan, not even at the first point. That gives no average and 0 percent.
    store_scan(*db, project, {{by_name}, {{.name = "Acme", .place_id = "namesake"}}}, "plumber", day(2));
    store_scan(*db, project, {{other, {.name = "Old name", .place_id = "acme"}}}, "plumber", day(3));
    // The newest scan supplies the leader, and with it the place_id that is looked for in the
    // older scans.
    store_scan(*db, project, {{{.name = "Acme", .place_id = "acme"}}}, "plumber", day(4));

    const auto trends = must(get_competitor_trends_impl(*db, project.id, 6, std::nullopt));
    std::vector<std::string> figures;
    for (const CompetitorTrendPoint& point : trends.at(0).history) {
        figures.push_back(to_json_text(std::pair(point.avg_rank, point.presence_pct)));
    }

    EXPECT_THAT(figures, ElementsAre("[2.5,66.66666666666666]", "[null,0.0]", "[2.0,100.0]", "[1.0,100.0]"));
}

/// Scans of a business typed "Black & Blue", which the map lists as "Black and Blue", third: one that an
/// earlier version stored, which told "&" from "and" and so never found it, and one made now.
TEST(PeriodSummary, KeysEachBusinessOnceAcrossAScanThatAnEarlierVersionStoredAndANewOne) {
    const auto listed = [](const char* rival_name) {
        return std::vector<BusinessResult>{
            {.name = "Blue Door Café", .rating = 4.6, .review_count = 212, .place_id = "ChIJ-blue-door"},
            {.name = rival_name, .rating = 4.1, .review_count = 37},
            {.name = "Black and Blue",
             .rating = 4.8,
             .review_count = 903,
             .place_id = "ChIJ-black-and-blue"}};
    };
    // The paid item must be passed over. It carries the name of the business, so counting it would
    // find the business too early, and reading rank_absolute would give 4 where rank_group gives
    // 3.
    EngineRig rig([](const StandInRequest&) {
        return EngineRig::reply({json(R"({"status_code": 20000, "cost": 0.002, "result": [{"items": [
            {"type": "maps_search", "rank_group": 1, "rank_absolute": 1, "title": "Blue Door Café",
             "place_id": "ChIJ-blue-door", "rating": {"rating_type": "Max5", "value": 4.6, "votes_count": 212}},
            {"type": "maps_paid_item", "rank_absolute": 2, "title": "Black &amp; Blue"},
            {"type": "maps_search", "rank_group": 2, "rank_absolute": 3, "title": "Ku Kitchen and Bar",
             "rating": {"rating_type": "Max5", "value": 4.1, "votes_count": 37}},
            {"type": "maps_search", "rank_group": 3, "rank_absolute": 4, "title": "Black and Blue",
             "place_id": "ChIJ-black-and-blue", "category": "Steak house",
             "rating": {"rating_type": "Max5", "value": 4.8, "votes_count": 903}}]}]})")});
    });
    rig.project = sample_project();
    rig.project.business_name = "Black & Blue";
    store_project(*rig.db, rig.project);
    const Instant now = rig.clock.now();
    store_scan(*rig.db, rig.project, std::vector(9, listed("Ku Kitchen & Bar")), "plumber",
               format_rfc3339(now - std::chrono::days(40)));

    EXPECT_EQ(rig.await(rig.enqueue("plumber"))["status"], "completed");
    EXPECT_EQ(must(rig.db->get_project(rig.project.id))->last_scan_ranks, GridRanks(9, 3));

    const client_report::PeriodSummary summary =
        must(client_report::period_summary(*rig.db, rig.project.id, {}, {}, now + std::chrono::hours(1)));
    const client_report::PeriodKeyword& plumber = summary.keywords.at(0);
    // The scan stored earlier reads as it was stored.
    EXPECT_EQ(std::pair(plumber.baseline->found_pct, plumber.latest->found_pct),
              std::pair(std::optional(0.0), std::optional(100.0)));
    std::vector<std::string> movements;
    for (const client_report::CompetitorMovement& business : plumber.competitors) {
        movements.push_back(fmt::format(
            "{} ({}{}): {} -> {}", business.name, business.key, business.is_target ? ", the business" : "",
            to_json_text(business.avg_rank_before), to_json_text(business.avg_rank_after)));
    }
    // A place_id serves as the key where there is one, and otherwise the name in lower case with
    // "&" read as "and". The business leads the list though it ranks third, and its older rank is
    // 3.0 even though that scan counts it as not found.
    EXPECT_THAT(movements, ElementsAre("Black and Blue (ChIJ-black-and-blue, the business): 3.0 -> 3.0",
                                       "Blue Door Café (ChIJ-blue-door): 1.0 -> 1.0",
                                       "Ku Kitchen and Bar (ku kitchen and bar): 2.0 -> 2.0"));

    const auto trends = must(get_competitor_trends_impl(*rig.db, rig.project.id, 6, "plumber"));
    std::vector<std::string> histories;
    for (const CompetitorTrend& trend : trends) {
        std::vector<std::string> ranks;
        for (const CompetitorTrendPoint& point : trend.history) {
            ranks.push_back(to_json_text(point.avg_rank));
        }
        histories.push_back(trend.name + ": " + join(ranks, ", "));
    }
    EXPECT_THAT(histories, ElementsAre("Blue Door Café: 1.0, 1.0", "Ku Kitchen and Bar: 2.0, 2.0",
                                       "Black and Blue: 3.0, 3.0"));
}

TEST(ProjectSummaries, AverageEachCurrentKeywordsNewestScoredScans) {
    TestApp app;
    Project project = sample_project();
    project.keywords = {"plumber", "drains", "unscanned"};
    store_project(app.db(), project);
    store_scan(app.db(), project, {ranked(project, 15)}, "plumber", day(1));
    store_scan(app.db(), project, {ranked(project, 6)}, "plumber", day(2));
    store_scan(app.db(), project, {ranked(project, 4)}, "plumber", day(3));
    store_scan(app.db(), project, {}, "plumber", day(4));
    store_scan(app.db(), project, {ranked(project, 8)}, "drains", day(5));
    // This keyword is not among the project's own: its rank of 1 stays out of the average, but its
    // time still counts as the last scan.
    store_scan(app.db(), project, {ranked(project, 1)}, "dropped", day(6));
    // The disabled schedule is the earliest, so choosing it would show 2097 in place of 2098.
    for (const auto& [year, enabled] : {std::pair("2097", false), {"2098", true}, {"2099", true}}) {
        must(app.db().create_schedule({.id = year,
                                       .project_id = project.id,
                                       .time_of_day = "09:00",
                                       .enabled = enabled,
                                       .next_run_at = fmt::format("{}-01-01T09:00:00Z", year)}));
    }
    Project idle = sample_project();
    // The later updated_at puts this project first, though it is stored second. Without scans or
    // schedules its figures are null.
    idle.updated_at = "2099-01-01T00:00:00+00:00";
    store_project(app.db(), idle);

    // For plumber the newest scored scans give 4 after 6, a change of -2; the empty scan of day 4
    // is passed over. Drains has the single rank 8, so it adds to the average, (4 + 8) / 2 = 6,
    // but not to the change.
    EXPECT_THAT(must(app.invoke("get_project_summaries")).items(),
                ElementsAre(Json::object({{"project_id", idle.id},
                                          {"avg_rank", nullptr},
                                          {"avg_change", nullptr},
                                          {"last_scan_at", nullptr},
                                          {"next_run_at", nullptr}}),
                            Json::object({{"project_id", project.id},
                                          {"avg_rank", 6.0},
                                          {"avg_change", -2.0},
                                          {"last_scan_at", day(6)},
                                          {"next_run_at", "2098-01-01T09:00:00Z"}})));
}

}  // namespace
}  // namespace korvalune::test
