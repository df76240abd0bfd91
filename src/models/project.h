#pragma once

#include "base/record.h"

namespace korvalune {

enum class GridShape { Square, Hexagon, Circle };
Enumeration enumeration(GridShape);

enum class ProjectKind { Client, Prospect };
Enumeration enumeration(ProjectKind);

/// One point of a grid. A grid is a list of them with the centre first.
struct GridPoint {
    double latitude = 0;
    double longitude = 0;
    int32_t row = 0;
    int32_t col = 0;

    static Record<GridPoint> record();
    bool operator==(const GridPoint&) const = default;
};

/// A rank for each point of a grid, in the grid's order; none where the business was not found.
using GridRanks = std::vector<std::optional<int32_t>>;

/// One tracked business.
struct Project {
    std::string id;
    std::string name;
    std::string business_name;
    std::optional<std::string> address;
    double latitude = 0;
    double longitude = 0;
    std::vector<std::string> keywords;
    int32_t grid_size = 0;
    double grid_spacing_meters = 0;
    GridShape grid_shape = GridShape::Square;
    std::optional<GridRanks> last_scan_ranks;
    ProjectKind kind = ProjectKind::Client;
    std::string created_at;
    std::string updated_at;

    static Record<Project> record();
    bool operator==(const Project&) const = default;
};

/// The part of a new project that its creator supplies.
struct CreateProjectInput {
    std::string name;
    std::string business_name;
    std::optional<std::string> address;
    double latitude = 0;
    double longitude = 0;
    std::vector<std::string> keywords;
    std::optional<int32_t> grid_size;
    std::optional<double> grid_spacing_meters;
    std::optional<GridShape> grid_shape;
    std::optional<ProjectKind> kind;

    static Record<CreateProjectInput> record();
};

}  // namespace korvalune
