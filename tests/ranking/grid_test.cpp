#include "ranking/grid.h"

#include <algorithm>
#include <cmath>

#include "support/results.h"

namespace korvalune {
namespace {

constexpr double degree_of_latitude = 111'194.93;

TEST(Grid, EachShapeHasItsCountAndStartsAtTheBusiness) {
    const std::tuple<GridShape, int32_t, size_t> cases[] = {
        {GridShape::Square, 1, 1},  {GridShape::Square, 4, 25},  {GridShape::Square, 9, 81},
        {GridShape::Hexagon, 3, 7}, {GridShape::Hexagon, 5, 19}, {GridShape::Hexagon, 9, 61},
        {GridShape::Circle, 3, 7},  {GridShape::Circle, 5, 20},  {GridShape::Circle, 9, 64},
    };
    for (const auto& [shape, size, count] : cases) {
        const auto grid = generate_grid(-31.92, 115.8055, size, 500, shape);
        ASSERT_EQ(grid.size(), count) << word_of(shape) << size;
        EXPECT_EQ(grid[0].latitude, -31.92);
        EXPECT_EQ(grid[0].longitude, 115.8055);
    }
}

TEST(Grid, PointsLieWhereTheirShapePutsThem) {
    struct Case {
        GridShape shape;
        size_t index;
        double east_meters, north_meters;
        int32_t row, col;
    };
    const Case cases[] = {
        {GridShape::Square, 0, 0, 0, 1, 1},          {GridShape::Square, 1, 0, -1000, 0, 1},
        {GridShape::Square, 4, -1000, -1000, 0, 0},  {GridShape::Square, 8, 1000, 1000, 2, 2},
        {GridShape::Hexagon, 1, 500, -866.03, 0, 1}, {GridShape::Hexagon, 2, -1000, 0, 1, 0},
        {GridShape::Circle, 1, 0, 1000, 1, 0},       {GridShape::Circle, 2, 866.03, 500, 1, 1},
    };
    for (const Case& expected : cases) {
        // At latitude 60 a degree of longitude is half as long as one of latitude.
        const GridPoint point = generate_grid(60, 10, 3, 1000, expected.shape).at(expected.index);
        SCOPED_TRACE(fmt::format("{} {}", word_of(expected.shape), expected.index));
        EXPECT_NEAR((point.longitude - 10) * degree_of_latitude / 2, expected.east_meters, 0.01);
        EXPECT_NEAR((point.latitude - 60) * degree_of_latitude, expected.north_meters, 0.01);
        EXPECT_EQ(std::pair(point.row, point.col), std::pair(expected.row, expected.col));
    }
}

TEST(Grid, StaysOnEarthAtThePolesAndTheDateLine) {
    for (const double latitude : {90.0, -89.999, 0.0}) {
        for (const GridPoint& point : generate_grid(latitude, 179.999, 9, 5000, GridShape::Square)) {
            EXPECT_LE(std::abs(point.latitude), 90);
            EXPECT_LE(std::abs(point.longitude), 180);
        }
    }
    EXPECT_NEAR(generate_grid(0, 179.999, 3, 1000, GridShape::Square).back().longitude, -179.992, 0.001);
}

TEST(Grid, IsEmptyForInputThatMakesNoGrid) {
    EXPECT_TRUE(generate_grid(1, 1, 0, 500, GridShape::Square).empty());
    EXPECT_TRUE(generate_grid(1, 1, 100, 500, GridShape::Square).empty());
    EXPECT_TRUE(generate_grid(1, 1, 3, 0, GridShape::Square).empty());
    EXPECT_TRUE(generate_grid(NAN, 1, 3, 500, GridShape::Square).empty());
}

TEST(Grid, AStoredScansRanksFollowItsOwnGridOnceTheProjectMovesOrGrows) {
    Project project{.latitude = -31.92, .longitude = 115.8055, .grid_size = 3, .grid_spacing_meters = 500};
    const Scan scan{.total_points = 9, .grid_spacing_meters = 500};
    std::vector<ScanResult> results;
    for (const GridPoint& point : generate_grid(project)) {
        results.insert(results.begin(), {.latitude = point.latitude,
                                         .longitude = point.longitude,
                                         .rank = static_cast<int32_t>(results.size()) + 1,
                                         .is_center = results.empty()});
    }
    const GridRanks in_order = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    EXPECT_EQ(ranks_in_grid_order(project, scan, results), in_order);
    project.latitude = -31.95;
    project.grid_spacing_meters = 1000;
    EXPECT_EQ(ranks_in_grid_order(project, scan, results), in_order);
    project.grid_size = 5;
    const GridRanks grown = ranks_in_grid_order(project, scan, results);
    EXPECT_EQ(grown.size(), 25u);
    EXPECT_EQ(std::ranges::count(grown, std::optional<int32_t>()), 25 - 9);
}

}  // namespace
}  // namespace korvalune
