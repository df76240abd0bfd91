#include "commands/competitors.h"
#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;

std::string day(int number) {
    return fmt::format("2026-03-{:02}T10:00:00+00:00", number);
}

/// Listings in which the project's business has that rank.
std::vector<BusinessResult> ranked(const Project& project, int rank) {
    std::vector<BusinessResult> listings;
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
    store_scan(*db, project, {{{.name = "Drains Inc"}}}, "drains", day(23));
    store_scan(*db, project, {}, "plumber", day(24));
    const auto trends = [&](int32_t limit, const std::optional<std::string>& keyword) {
        return must(get_competitor_trends_impl(*db, project.id, limit, keyword));
    };

    const std::vector<CompetitorTrendPoint> history = trends(1, "plumber").at(0).history;
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front().completed_at, day(3));
    EXPECT_EQ(history.back().completed_at, day(22));
    EXPECT_EQ(trends(0, "plumber").size(), 6u);
    EXPECT_EQ(trends(25, "plumber").size(), 10u);
    EXPECT_THAT(trends(6, std::nullopt), ElementsAre(testing::Field(&CompetitorTrend::name, "Drains Inc")));
    EXPECT_TRUE(must(get_competitor_trends_impl(*db, "none", 6, std::nullopt)).empty());
}

TEST(CompetitorTrends, MatchByNameOnlyWhereAScanKnowsNoPlaceOfThatName) {
    const auto db = open_database();
    const Project project = store_project(*db);
    const BusinessResult other{.name = "Other"};
    const BusinessResult by_name{.name = "ACME"};
    store_scan(*db, project, {{by_name}, {other, other, other, by_name}, {other}}, "plumber", day(1));
    store_scan(*db, project, {{by_name}, {{.name = "Acme", .place_id = "namesake"}}}, "plumber", day(2));
    store_scan(*db, project, {{other, {.name = "Old name", .place_id = "acme"}}}, "plumber", day(3));
    store_scan(*db, project, {{{.name = "Acme", .place_id = "acme"}}}, "plumber", day(4));

    const auto trends = must(get_competitor_trends_impl(*db, project.id, 6, std::nullopt));
    std::vector<std::string> figures;
    for (const CompetitorTrendPoint& point : trends.at(0).history) {
        figures.push_back(to_json_text(std::pair(point.avg_rank, point.presence_pct)));
    }

    EXPECT_THAT(figures, ElementsAre("[2.5,66.66666666666666]", "[null,0.0]", "[2.0,100.0]", "[1.0,100.0]"));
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
    store_scan(app.db(), project, {ranked(project, 1)}, "dropped", day(6));
    for (const auto& [year, enabled] : {std::pair("2097", false), {"2098", true}, {"2099", true}}) {
        must(app.db().create_schedule({.id = year,
                                       .project_id = project.id,
                                       .time_of_day = "09:00",
                                       .enabled = enabled,
                                       .next_run_at = fmt::format("{}-01-01T09:00:00Z", year)}));
    }
    Project idle = sample_project();
    idle.updated_at = "2099-01-01T00:00:00+00:00";
    store_project(app.db(), idle);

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
