#pragma once

#include "models/scan.h"
#include "reports/model/map_visibility.h"

/// What a scan's listings say about one business. Only the first `max_rank` listings of a point count.
namespace korvalune {

/// A business that a scan listed with a place id, as it was first listed.
struct AvailableBusiness {
    std::string name;
    std::string place_id;
    std::optional<double> rating;
};

/// Leaves the grid's size and shape and the images unset. Only the points that were searched count
/// (`was_searched`); when the scan has points and none was, the section has no figures (`total_points` 0).
/// Otherwise fails when the scan never listed the place id, naming up to ten businesses that it did list.
Result<MapVisibilitySection> build_map_visibility(const Scan& scan, const std::vector<ScanResult>& results,
                                                  std::string_view place_id, std::string_view keyword,
                                                  std::string collected_at);

/// Those listed at the most points first, then the best rated.
std::vector<AvailableBusiness> observed_businesses(const std::vector<ScanResult>& results);

}  // namespace korvalune
