#pragma once

#include "models/project.h"

namespace korvalune {

/// One competing business. Its figures are means over its listings in the scan.
struct CompetitorRow {
    std::optional<std::string> place_id;  ///< None for a business known only by its name.
    std::string name;
    std::optional<double> rating;
    std::optional<int64_t> review_count;
    std::optional<std::string> category;
    double presence_pct = 0;
    std::optional<double> avg_rank;
    std::optional<uint32_t> top3_count;

    static Record<CompetitorRow> record();
    bool operator==(const CompetitorRow&) const = default;
};

/// How visible the business is across the grid of the report's scan.
struct MapVisibilitySection {
    std::optional<uint32_t> grid_size;
    std::optional<GridShape> grid_shape;
    uint32_t found_points = 0;
    uint32_t total_points = 0;  ///< Those searched: none when the scan was turned away at every point.
    uint32_t top3_count = 0;
    double top3_pct = 0;
    std::optional<double> avg_rank;
    std::optional<int32_t> best_rank;
    std::optional<int32_t> worst_rank;
    GridRanks point_ranks;                        ///< In the order of the scan's results.
    std::vector<CompetitorRow> competitor_table;  ///< At most five, the strongest first.
    /// File names among the report's assets: the grid of the business, and of its first competitor.
    std::optional<std::string> grid_asset;
    std::optional<std::string> competitor_grid_asset;
    std::string collected_at;
    std::string source;

    static Record<MapVisibilitySection> record();
    bool operator==(const MapVisibilitySection&) const = default;
};

}  // namespace korvalune
