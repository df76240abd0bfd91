/*
 * Lays the points of a grid around a centre, and finds a stored scan's ranks again in that order.
 * Each shape is first laid as cells measured in spacings, which are then scaled to degrees at the
 * centre's latitude. Stored results are matched by laying the grid anew and comparing rounded
 * coordinates, so a change to this arithmetic can leave the results of older scans unmatched.
 */
#include "ranking/grid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace korvalune {
namespace {

using std::numbers::pi;

constexpr int32_t max_size = 99;
constexpr double earth_radius_meters = 6'371'000;
// About 111,195 metres, the length of one degree of latitude on a sphere of this radius.
constexpr double meters_per_degree = earth_radius_meters * pi / 180;
// Neighbouring rows are shifted by half a spacing, so at this distance diagonal neighbours are
// also one spacing apart: 0.25 + 0.75 = 1.
constexpr double hexagon_row_distance = std::numbers::sqrt3 / 2;

/// A point, in spacings from the centre.
struct Cell {
    double east = 0;
    double north = 0;
    int32_t row = 0;
    int32_t col = 0;
};

/// A place to about a centimetre, the same for the same coordinates.
std::pair<int64_t, int64_t> place_key(double latitude, double longitude) {
    return {std::llround(latitude * 1e7), std::llround(longitude * 1e7)};
}

double radians(double degrees) {
    return degrees * (pi / 180);
}

void add_row(std::vector<Cell>& cells, int32_t row, int32_t count, double north) {
    for (int32_t col = 0; col < count; ++col) {
        // Centres the row on east 0: three cells lie at -1, 0 and 1, two at -0.5 and 0.5.
        cells.push_back({col - (count - 1) / 2.0, north, row, col});
    }
}

void add_ring(std::vector<Cell>& cells, int32_t ring) {
    // The circumference in spacings, rounded, keeps neighbours on a ring about one spacing apart:
    // ring 1 has 6 points, ring 2 has 13, ring 3 has 19.
    const auto count = static_cast<int32_t>(ring == 0 ? 1 : std::max(6L, std::lround(2 * pi * ring)));
    for (int32_t position = 0; position < count; ++position) {
        const double bearing = 2 * pi * position / count;
        // Bearings run clockwise from north, hence sine for east and cosine for north. Ring 0
        // comes out at exactly 0, 0.
        cells.push_back({ring * std::sin(bearing), ring * std::cos(bearing), ring, position});
    }
}

std::vector<Cell> lay_cells(int32_t half, GridShape shape) {
    const int32_t size = 2 * half + 1;
    std::vector<Cell> cells;
    for (int32_t offset = -half; offset <= half; ++offset) {
        if (shape == GridShape::Square) {
            add_row(cells, offset + half, size, offset);
        } else if (shape == GridShape::Hexagon) {
            // A size of 5 gives rows of 3, 4, 5, 4 and 3 cells.
            add_row(cells, offset + half, size - std::abs(offset), offset * hexagon_row_distance);
        } else if (offset >= 0) {
            add_ring(cells, offset);
        }
    }
    return cells;
}

}  // namespace

std::vector<GridPoint> generate_grid(double latitude, double longitude, int32_t size, double spacing_meters,
                                     GridShape shape) {
    const bool is_finite =
        std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(spacing_meters);
    // The finite check is needed beside the last one, because a spacing that is not a number would
    // pass `<= 0` as false.
    if (size < 1 || size > max_size || !is_finite || spacing_meters <= 0) return {};

    std::vector<Cell> cells = lay_cells(size / 2, shape);
    const auto is_center = [](const Cell& cell) { return cell.east == 0 && cell.north == 0; };
    // The search cannot come up empty: the middle row has an odd number of cells, and ring 0 is
    // the centre itself. Row and column travel with the swapped cells, so they still tell where
    // each one lies.
    std::iter_swap(cells.begin(), std::ranges::find_if(cells, is_center));

    // A spacing of 1,000 metres is about 0.009 degrees north and, at latitude 60, about 0.018
    // degrees east. The east step of the centre's latitude serves all rows.
    const double north_step = spacing_meters / meters_per_degree;
    // At a pole every longitude is the same place, and the step would grow without bound.
    const double east_step = std::min(north_step / std::abs(std::cos(latitude * pi / 180)), 360.0);

    std::vector<GridPoint> points;
    for (const Cell& cell : cells) {
        // The remainder brings a longitude of 180.01 round to -179.99.
        points.push_back({std::clamp(latitude + cell.north * north_step, -90.0, 90.0),
                          std::remainder(longitude + cell.east * east_step, 360.0), cell.row, cell.col});
    }
    return points;
}

std::vector<GridPoint> generate_grid(const Project& project) {
    return generate_grid(project.latitude, project.longitude, project.grid_size, project.grid_spacing_meters,
                         project.grid_shape);
}

GridRanks ranks_in_grid_order(const Project& project, const Scan& scan,
                              const std::vector<ScanResult>& results) {
    const auto center = std::ranges::find_if(results, &ScanResult::is_center);
    const double latitude = center == results.end() ? project.latitude : center->latitude;
    const double longitude = center == results.end() ? project.longitude : center->longitude;
    const std::vector<GridPoint> grid =
        generate_grid(latitude, longitude, project.grid_size,
                      scan.grid_spacing_meters.value_or(project.grid_spacing_meters), project.grid_shape);

    std::map<std::pair<int64_t, int64_t>, std::optional<int32_t>> rank_at;
    // Of two results with the same key, the later one's rank stays.
    for (const ScanResult& result : results)
        rank_at[place_key(result.latitude, result.longitude)] = result.rank;
    GridRanks ranks;
    for (const GridPoint& point : grid) {
        const auto found = rank_at.find(place_key(point.latitude, point.longitude));
        ranks.push_back(found == rank_at.end() ? std::nullopt : found->second);
    }
    return ranks;
}

double meters_from_center(const Project& project, const ScanResult& point) {
    // Sines of half the differences are squared below, so points at longitudes 179.9 and -179.9
    // are measured the short way, across the 180 line.
    const double north = std::sin(radians(point.latitude - project.latitude) / 2);
    const double east = std::sin(radians(point.longitude - project.longitude) / 2);
    const double haversine =
        north * north + std::cos(radians(project.latitude)) * std::cos(radians(point.latitude)) * east * east;
    return earth_radius_meters * (2 * std::atan2(std::sqrt(haversine), std::sqrt(1 - haversine)));
}

}  // namespace korvalune
