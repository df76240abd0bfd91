/*
 * Describes how the map section and its competitor rows are stored, each member under a fixed key.
 * The section's record nests the rows under "competitor_table". The map rules judge the section's
 * own figures, while the profile rules take the rows to compare ratings and review counts.
 */
#include "reports/model/map_visibility.h"

namespace korvalune {

// The key "top3_count" also occurs in the section's record, but here the member is optional: a row
// can leave the figure unknown, where the section starts from 0.
Record<CompetitorRow> CompetitorRow::record() {
    return {"CompetitorRow",
            {
                field("place_id", &CompetitorRow::place_id),
                field("name", &CompetitorRow::name),
                field("rating", &CompetitorRow::rating),
                field("review_count", &CompetitorRow::review_count),
                field("category", &CompetitorRow::category),
                field("presence_pct", &CompetitorRow::presence_pct),
                field("avg_rank", &CompetitorRow::avg_rank),
                field("top3_count", &CompetitorRow::top3_count),
            }};
}

// "top3_pct" is stored beside the counts it goes with and is judged as stored, so whoever sets the
// counts must set it too. The share of points found has no key; found_pct works it out from
// "found_points" and "total_points".
Record<MapVisibilitySection> MapVisibilitySection::record() {
    return {"MapVisibilitySection",
            {
                field("grid_size", &MapVisibilitySection::grid_size),
                field("grid_shape", &MapVisibilitySection::grid_shape),
                field("found_points", &MapVisibilitySection::found_points),
                field("total_points", &MapVisibilitySection::total_points),
                field("top3_count", &MapVisibilitySection::top3_count),
                field("top3_pct", &MapVisibilitySection::top3_pct),
                field("avg_rank", &MapVisibilitySection::avg_rank),
                field("best_rank", &MapVisibilitySection::best_rank),
                field("worst_rank", &MapVisibilitySection::worst_rank),
                field("point_ranks", &MapVisibilitySection::point_ranks),
                field("competitor_table", &MapVisibilitySection::competitor_table),
                field("grid_asset", &MapVisibilitySection::grid_asset),
                field("competitor_grid_asset", &MapVisibilitySection::competitor_grid_asset),
                field("collected_at", &MapVisibilitySection::collected_at),
                field("source", &MapVisibilitySection::source),
            }};
}

}  // namespace korvalune
