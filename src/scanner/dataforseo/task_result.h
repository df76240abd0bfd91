#pragma once

#include "scanner/dataforseo/wire.h"
#include "scanner/point_result.h"

namespace korvalune::dataforseo {

/// A point's outcome from its task. `fallback_cost` counts when the task names no cost of its own.
PointResult task_to_point_result(SerpTask task, size_t point_index, std::string_view business_name,
                                 double fallback_cost);

}  // namespace korvalune::dataforseo
