/*
 * Judges the map section by three figures: the share of top 3 places, the average rank and the
 * share of points where the business was found. Each rule first returns a not assessed finding
 * when no point was searched, then grades its figure against two bounds and words the observation.
 * The findings come out in the order of the check table.
 */
#include "base/text.h"
#include "reports/model/rules/rules.h"

namespace korvalune::rules {
namespace {

std::string rank_text(std::optional<int32_t> rank) {
    return rank ? std::to_string(*rank) : "n/a";
}

Finding top3_share(const MapVisibilitySection& map) {
    constexpr auto id = "map_top3_share";
    if (map.total_points == 0) return not_assessed(id);
    // Percentages are graded unrounded but printed without decimals: 32.6 shows as 33% and is
    // still below the bound of 33.
    return advised_finding(
        id, grade_at_least(map.top3_pct, 33, 10),
        fmt::format("Top 3 in {:.0f}% of {} ({} of {}).", map.top3_pct,
                    counted(map.total_points, "grid point"), map.top3_count, map.total_points),
        "Add your service city and exact categories to your Google Business Profile, keep "
        "posting weekly updates, and ask happy customers for reviews to reach the top 3 in "
        "more map searches.");
}

Finding average_rank(const MapVisibilitySection& map) {
    constexpr auto id = "map_avg_rank";
    // The average needs its own test, since points may have been searched without finding the
    // business. It covers only the points where the business was found, so a rank of 2 at 1 point
    // of 25 still averages 2.0; found_rate is what shows the 4% coverage.
    if (map.total_points == 0 || !map.avg_rank) return not_assessed(id);
    return advised_finding(
        id, grade_at_most(*map.avg_rank, 5, 10),
        fmt::format("Average rank {:.1f} across {} where found (best {}, worst {}).", *map.avg_rank,
                    counted(map.found_points, "point"), rank_text(map.best_rank), rank_text(map.worst_rank)),
        "Strengthen your Google Business Profile and add locally focused landing pages so "
        "your listing climbs higher across the whole grid.");
}

Finding found_rate(const MapVisibilitySection& map) {
    constexpr auto id = "map_found_rate";
    if (map.total_points == 0) return not_assessed(id);
    return advised_finding(
        id, grade_at_least(found_pct(map), 85, 60),
        fmt::format("Found in {} of {} ({:.0f}%).", map.found_points, counted(map.total_points, "grid point"),
                    found_pct(map)),
        "Your business is missing from many nearby map searches. Check that your Google "
        "Business Profile address and service areas match your real location, and add local "
        "landing pages to widen coverage.");
}

}  // namespace

double found_pct(const MapVisibilitySection& map) {
    // The cast comes before the division, which in whole numbers would make 20 of 25 into 0
    // instead of 80. Without the test, 0 of 0 would not be a number.
    return map.total_points == 0 ? 0 : static_cast<double>(map.found_points) / map.total_points * 100;
}

std::vector<Finding> judge(const MapVisibilitySection& map) {
    return {top3_share(map), average_rank(map), found_rate(map)};
}

}  // namespace korvalune::rules
