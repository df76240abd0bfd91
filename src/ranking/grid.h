#pragma once

#include "models/project.h"
#include "models/scan.h"

namespace korvalune {

/// The points of a grid, centre first.
///
/// Rows are laid from south to north and west to east, rings clockwise from due north; the centre then
/// changes places with the first point. An even size is rounded up. Longitudes wrap at 180 and latitudes stop
/// at the poles. Empty for a size outside 1 to 99, a number that is not finite, or a spacing that is not
/// above 0.
std::vector<GridPoint> generate_grid(double latitude, double longitude, int32_t size, double spacing_meters,
                                     GridShape shape);

std::vector<GridPoint> generate_grid(const Project& project);

/// A stored scan's ranks in the order of its grid: the project's size and shape, laid around the scan's
/// centre at the scan's spacing. A point of that grid without a result of its own, as when the project's grid
/// has changed since, has none.
GridRanks ranks_in_grid_order(const Project& project, const Scan& scan,
                              const std::vector<ScanResult>& results);

/// Along the great circle.
double meters_from_center(const Project& project, const ScanResult& point);

}  // namespace korvalune
