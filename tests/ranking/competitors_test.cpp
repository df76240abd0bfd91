#include "ranking/competitors.h"

#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;

ScanCompetitors aggregate(const std::vector<std::vector<BusinessResult>>& points,
                          std::string_view target = "") {
    std::vector<ScanResult> results(points.size());
    for (size_t index = 0; index < points.size(); ++index) {
        results[index].top_results = points[index];
    }
    return aggregate_scan_competitors("scan", results, target);
}

std::vector<std::string> keys_of(const ScanCompetitors& scan) {
    std::vector<std::string> keys;
    for (const CompetitorSummary& competitor : scan.competitors) {
        keys.push_back(competitor.key);
    }
    return keys;
}

TEST(Competitors, AScanWithoutResultsHasNoFigures) {
    EXPECT_EQ(to_json_text(aggregate({})),
              R"({"scan_id":"scan","total_points":0,"top_results_cap":0,"benchmark":{"top3_avg_rating":null,)"
              R"("top3_avg_review_count":null,"target_avg_rating":null,"target_avg_review_count":null},)"
              R"("competitors":[]})");
}

TEST(Competitors, ABusinessIsSummedUpOverItsFirstListingAtEachPoint) {
    const BusinessResult other{.name = "Other"};
    const ScanCompetitors scan =
        aggregate({{{.name = "ACME!", .rating = 4, .review_count = 10, .domain = "first.example"},
                    {.name = "Acme", .rating = 1, .category = "Repeat"},
                    other},
                   {{.name = "Third"},
                    {.name = "Acme", .review_count = 15, .place_id = "p1", .domain = "second.example"}},
                   {{.name = "Acme", .rating = 5, .category = "Plumber"}}},
                  "acme");

    ASSERT_THAT(keys_of(scan), ElementsAre("p1", "third", "other"));
    EXPECT_EQ(Json(scan.competitors[0]), json(R"({
        "key": "p1", "name": "Acme", "is_target": true, "presence_count": 3, "total_points": 3,
        "presence_pct": 100.0, "avg_rank": 1.3333333333333333, "best_rank": 1, "worst_rank": 2,
        "avg_rating": 4.5, "avg_review_count": 13, "category": "Plumber", "place_url": null,
        "domain": "first.example", "latitude": null, "longitude": null,
        "point_ranks": [{"point_index": 0, "rank": 1}, {"point_index": 1, "rank": 2}, {"point_index": 2, "rank": 1}],
        "names_without_place_id": ["ACME!", "Acme"]
    })"));
    EXPECT_EQ(scan.competitors[2].best_rank, 3) << "a repeated listing still takes up a place";
    EXPECT_EQ(scan.competitors[2].presence_pct, 33.33333333333333);
    // Points weigh the same, and the one without a rating is left out: ((4 + 1) / 2 + 5) / 2.
    EXPECT_EQ(scan.benchmark.top3_avg_rating, 3.75);
    EXPECT_EQ(scan.benchmark.top3_avg_review_count, 13);
    EXPECT_EQ(scan.benchmark.target_avg_rating, 4.5);
}

TEST(Competitors, ANameSharedByTwoPlacesJoinsNeither) {
    const ScanCompetitors scan = aggregate({{{.name = "Chain", .rating = 2, .place_id = "z"}},
                                            {{.name = "Chain", .rating = 3}},
                                            {{.name = "Chain", .rating = 4, .place_id = "a"}}},
                                           "Chain");

    EXPECT_THAT(keys_of(scan), ElementsAre("a", "chain", "z"));
    EXPECT_EQ(scan.benchmark.target_avg_rating, 4);
}

TEST(Competitors, NameTheSpellingsOfTheirListingsWithoutAPlaceId) {
    const ScanCompetitors scan = aggregate(
        {{{.name = "Ku Kitchen &amp; Bar", .place_id = "ChIJku"},
          {.name = "Grillhouse Nader"},
          {.name = "Smile Dental", .place_id = "ChIJsmile1"}},
         {{.name = "Ku Kitchen and Bar"},
          {.name = "Grillhouse Nàder"},
          {.name = "Smile Dental", .place_id = "ChIJsmile2"}},
         {{.name = "Ku Kitchen and Bar Subiaco"}, {.name = "Smile Dental"}, {.name = "Grillhouse Nàder"}}});

    std::map<std::string, std::vector<std::string>> names;
    for (const CompetitorSummary& competitor : scan.competitors) {
        names[competitor.key] = competitor.names_without_place_id;
    }
    EXPECT_EQ(names, (std::map<std::string, std::vector<std::string>>{
                         {"ChIJku", {"Ku Kitchen and Bar"}},
                         {"grillhouse nader", {"Grillhouse Nader", "Grillhouse Nàder"}},
                         {"ku kitchen and bar subiaco", {"Ku Kitchen and Bar Subiaco"}},
                         {"ChIJsmile1", {}},
                         {"ChIJsmile2", {}},
                         {"smile dental", {"Smile Dental"}},
                     }));
}

TEST(Competitors, ListingsPastTheTwentiethCountOnlyForTheCap) {
    std::vector<BusinessResult> listings;
    for (int place = 1; place <= 24; ++place) {
        listings.push_back({.name = fmt::format("Shop {}", place)});
    }
    listings.push_back({.name = "Shop 1", .place_id = "late"});

    const ScanCompetitors scan = aggregate({listings});

    EXPECT_EQ(scan.top_results_cap, 25);
    EXPECT_EQ(scan.competitors.size(), 20u);
    EXPECT_EQ(scan.competitors[0].key, "shop 1");
}

TEST(Competitors, NamesWithoutLettersStayApartAndAreNeverTheTarget) {
    for (const char* target : {"", "???", "★"}) {
        const ScanCompetitors scan = aggregate(
            {{{.name = " ★ "}, {.name = "🍕"}, {.name = "+++", .place_id = "p"}, {.name = " "}}}, target);

        EXPECT_THAT(keys_of(scan), ElementsAre("★", "🍕", "p", ""));
        EXPECT_THAT(scan.competitors, testing::Each(testing::Field(&CompetitorSummary::is_target, false)));
    }
}

TEST(Competitors, CountOnlyThePointsThatWereSearched) {
    const BusinessResult acme{.name = "Acme", .place_id = "acme"};
    const ScanResult listed{.top_results = {acme}};
    const ScanResult empty;
    const ScanResult turned_away{.error = "Google showed an unusual traffic page"};
    const ScanResult cut_short{.top_results = {acme}, .error = "Timed out, kept what was listed"};
    const ScanResult found_then_failed{.found = true, .error = "The page closed"};
    struct Case {
        const char* scan;
        std::vector<ScanResult> points;
        int32_t total_points;
        std::vector<CompetitorPointRank> acme_at;
    };
    const std::vector<Case> cases = {
        {"every point searched", {listed, empty, listed}, 3, {{0, 1}, {2, 1}}},
        {"one turned away", {turned_away, listed, empty}, 2, {{1, 1}}},
        {"failed part way", {cut_short, turned_away, found_then_failed}, 2, {{0, 1}}},
        {"all turned away", {turned_away, turned_away}, 0, {}},
    };
    for (const Case& scan : cases) {
        const ScanCompetitors counted = aggregate_scan_competitors("scan", scan.points, "");
        EXPECT_EQ(counted.total_points, scan.total_points) << scan.scan;
        if (scan.acme_at.empty()) {
            EXPECT_THAT(counted.competitors, testing::IsEmpty()) << scan.scan;
            continue;
        }
        ASSERT_EQ(counted.competitors.size(), 1u) << scan.scan;
        const CompetitorSummary& found = counted.competitors[0];
        EXPECT_EQ(found.total_points, scan.total_points) << scan.scan;
        EXPECT_EQ(found.presence_pct, presence_percent(scan.acme_at.size(), scan.total_points)) << scan.scan;
        EXPECT_EQ(found.point_ranks, scan.acme_at) << scan.scan;
    }
}

}  // namespace
}  // namespace korvalune::test
