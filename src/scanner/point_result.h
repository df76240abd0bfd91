#pragma once

#include "models/scan.h"

namespace korvalune {

/// The outcome of one grid point, from the browser or from DataForSEO. With an error it has no listings and
/// no rank.
struct PointResult {
    std::vector<BusinessResult> top_results;
    std::optional<std::string> error;
    std::optional<int32_t> rank;
    size_t point_index = 0;
    double cost_usd = 0;
    bool found = false;         ///< Also when it stands too far down to have a rank.
    bool transient = false;     ///< The error may pass by itself.
    bool still_queued = false;  ///< The error is only that the task has not finished.
};

/// Finds the business among a point's listings, of which the first `max_rank` are kept.
PointResult ranked_point(size_t point_index, std::vector<BusinessResult> listings,
                         std::string_view business_name);

PointResult failed_point(size_t point_index, std::string error);

}  // namespace korvalune
