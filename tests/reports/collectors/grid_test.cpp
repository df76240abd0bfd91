/*
 * Exercises the collector that turns the scans of a map grid into one visibility section, together
 * with the competitor table, finding status and score that follow from it. The helpers build scans
 * from plain lists of names: listed gives each business a place id made from its name, results_of
 * wraps one list per grid point, and visibility_of_us runs the collector for the id "id-us". The
 * position of a listing in its list is thus its rank, and an empty list is a point that was
 * searched without a hit.
 */
#include "reports/collectors/grid.h"

#include "reports/model/scoring.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using Listings = std::vector<BusinessResult>;

// The place id follows from the name, so listed("us") is the business that visibility_of_us looks
// for. A listing without an id has to be written out as {.name = ...}.
BusinessResult listed(const std::string& name, std::optional<double> rating = {},
                      std::optional<int32_t> reviews = {}) {
    return {.name = name, .rating = rating, .review_count = reviews, .place_id = "id-" + name};
}

// No error is set, so each point counts as searched, even an empty one.
std::vector<ScanResult> results_of(const std::vector<Listings>& points) {
    std::vector<ScanResult> results;
    for (const Listings& listings : points) {
        results.push_back({.top_results = listings});
    }
    return results;
}

Result<MapVisibilitySection> visibility_of_us(const std::vector<Listings>& points) {
    return build_map_visibility({}, results_of(points), "id-us", "plumber", "now");
}

template <class Rows>
std::vector<std::string> names_in(const Rows& rows) {
    std::vector<std::string> names;
    std::ranges::transform(rows, std::back_inserter(names), &Rows::value_type::name);
    return names;
}

// The first point lists us second and again third, and only the 2 counts. The third point's "US"
// has no place id, yet it is taken for us by name, whatever the case, at rank 4. That gives 2 of 3
// points found, one of them in the top three, and an average rank of (2 + 4) / 2 = 3.
TEST(MapVisibility, CountsTheBusinessOnceAtEachPointThatListsIt) {
    const MapVisibilitySection map = must(visibility_of_us({
        {listed("a", 4.0, 10), listed("us"), listed("us")},
        {},
        {listed("a", 5.0, 11), {.name = "No Id"}, listed("b"), {.name = "US"}},
    }));
    EXPECT_THAT(map.point_ranks, ElementsAre(2, std::nullopt, 4));
    EXPECT_EQ(std::tuple(map.found_points, map.total_points, map.top3_count), std::tuple(2, 3, 1));
    // Compared exactly: 1.0 / 3 * 100 gives this double, while 100.0 / 3 rounds to a neighbouring
    // one, so the order of the operations matters.
    EXPECT_EQ(map.top3_pct, 33.33333333333333);
    EXPECT_EQ(std::tuple(map.avg_rank, map.best_rank, map.worst_rank), std::tuple(3.0, 2, 4));
    EXPECT_EQ(map.source, "grid scan for 'plumber'");
    // An ASSERT, because the lines below index into the table. "No Id" precedes "b" since it
    // ranked second and "b" third.
    ASSERT_THAT(names_in(map.competitor_table), ElementsAre("a", "No Id", "b"));
    EXPECT_EQ(map.competitor_table[0], (CompetitorRow{"id-a", "a", 4.5, 11, {}, 2.0 / 3 * 100, 1.0, 2}));
    EXPECT_EQ(map.competitor_table[1].place_id, std::nullopt);
}

// An error alone takes a point out of the total, but an error with listings does not: first,
// cut_short and turned_away make 2 searched points and 1 / 2 = 50 percent. The ranks still keep
// one entry per grid point, empty where we were not seen. With no point searched the percentage is
// 0, not a division by zero.
TEST(MapVisibility, CountsOnlyThePointsThatWereSearched) {
    const ScanResult first{.top_results = {listed("us"), listed("a")}};
    const ScanResult fourth{.top_results = {listed("a"), listed("b"), listed("c"), listed("us")}};
    const ScanResult turned_away{.error = "Google showed an unusual traffic page"};
    const ScanResult cut_short{.top_results = {listed("a")}, .error = "Timed out, kept what was listed"};
    struct Case {
        const char* scan;
        std::vector<ScanResult> points;
        uint32_t total_points;
        double top3_pct;
        GridRanks point_ranks;
    };
    const std::vector<Case> cases = {
        {"every point searched", {first, fourth}, 2, 50, {1, 4}},
        {"one turned away", {turned_away, first, fourth}, 2, 50, {std::nullopt, 1, 4}},
        {"one failed part way", {first, cut_short, turned_away}, 2, 50, {1, std::nullopt, std::nullopt}},
        {"all turned away", {turned_away, turned_away, turned_away}, 0, 0, GridRanks(3)},
    };
    for (const Case& scan : cases) {
        const MapVisibilitySection map =
            must(build_map_visibility({}, scan.points, "id-us", "plumber", "now"));
        EXPECT_EQ(map.total_points, scan.total_points) << scan.scan;
        EXPECT_EQ(map.top3_pct, scan.top3_pct) << scan.scan;
        EXPECT_EQ(map.point_ranks, scan.point_ranks) << scan.scan;
        EXPECT_LE(map.found_points, map.total_points) << scan.scan;
    }
}

// Although "id-us" is never seen, the section is built without an error, and the score stays
// empty, which is not the same as 0.
TEST(MapVisibility, AScanSearchedNowhereIsNotAssessedNorScored) {
    const std::vector<ScanResult> turned_away(4, {.error = "Google showed an unusual traffic page"});
    const MapVisibilitySection map = must(build_map_visibility({}, turned_away, "id-us", "plumber", "now"));

    EXPECT_EQ(std::tuple(map.found_points, map.total_points, map.avg_rank), std::tuple(0, 0, std::nullopt));
    EXPECT_THAT(map.competitor_table, testing::IsEmpty());
    EXPECT_EQ(map.source, "grid scan for 'plumber'");
    ReportSections sections;
    sections.map_visibility = map;
    for (const Finding& finding : findings_for_category(sections, ReportCategory::MapVisibility)) {
        EXPECT_EQ(finding.status, FindingStatus::NotAssessed) << finding.id;
    }
    EXPECT_EQ(compute_score(sections).categories[0].score, std::nullopt);
}

// Six competitors vie for five rows. "steady" leads with two points despite its rank of 3, and
// "second" drops out for its rank of 2. The other four tie on one point at rank 1: those without a
// review count come first, by name, then 50 reviews before 5.
TEST(MapVisibility, TablesTheFiveStrongestCompetitors) {
    const auto us = listed("us");
    const auto steady = listed("steady");
    const MapVisibilitySection map = must(visibility_of_us({
        {listed("few", {}, 5), us, steady},
        {listed("many", {}, 50), us, steady},
        {listed("unknown too"), listed("second")},
        {listed("unknown")},
    }));
    EXPECT_THAT(names_in(map.competitor_table),
                ElementsAre("steady", "unknown", "unknown too", "many", "few"));
}

TEST(MapVisibility, RefusesABusinessThatIsNotAmongTheFirstTwenty) {
    Listings crowd;
    for (char name = 'a'; name < 'a' + max_rank; ++name) {
        crowd.push_back(listed({name}));
    }
    // Comes after max_rank others, one place too low to be observed.
    crowd.push_back(listed("us"));
    EXPECT_EQ(
        error_of(visibility_of_us({{listed("b")}, crowd})),
        "Business with place id 'id-us' was not observed in this scan. Observed businesses include: "
        "b (id-b), a (id-a), c (id-c), d (id-d), e (id-e), f (id-f), g (id-g), h (id-h), i (id-i), j (id-j)");
    EXPECT_EQ(observed_businesses(results_of({crowd})).size(), 20u);
    // A matching name does not help here, since no listing ties it to the id "id-us".
    EXPECT_THAT(error_of(visibility_of_us({{{.name = "us"}}})),
                testing::EndsWith("in this scan (this scan captured no place ids at all)"));
}

// Two listings at one point count as one point, so "twice at one point" gains nothing and, having
// no rating, comes last. "often" wins with two points, and the listing without an id is left out.
TEST(ObservedBusinesses, ComeByPointsListedAndThenByRating) {
    const auto twice = listed("twice at one point");
    const auto results = results_of({{twice, twice, listed("rated", 1.0), listed("often")},
                                     {listed("often"), listed("best", 4.9), {.name = "no id"}}});
    EXPECT_THAT(names_in(observed_businesses(results)), ElementsAre("often", "best", "rated", twice.name));
}

}  // namespace
}  // namespace korvalune::test
