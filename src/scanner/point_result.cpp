/*
 * Builds the outcome of a grid point, either from its listings or from an error.
 */
#include "scanner/point_result.h"

#include "ranking/names.h"

namespace korvalune {

PointResult ranked_point(size_t point_index, std::vector<BusinessResult> listings,
                         std::string_view business_name) {
    // Searched before the list is cut, so a business at `max_rank` + 1 is found but has no rank.
    // Positions count from 1.
    const std::optional<size_t> position = find_position(listings, business_name);
    listings.resize(std::min<size_t>(listings.size(), max_rank));
    const bool is_ranked = position && *position <= listings.size();
    return {.top_results = std::move(listings),
            .rank = is_ranked ? std::optional(static_cast<int32_t>(*position)) : std::nullopt,
            .point_index = point_index,
            .found = position.has_value()};
}

PointResult failed_point(size_t point_index, std::string error) {
    return {.error = std::move(error), .point_index = point_index};
}

}  // namespace korvalune
