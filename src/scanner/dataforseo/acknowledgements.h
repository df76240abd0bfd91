#pragma once

#include <set>

#include "scanner/dataforseo/wire.h"

namespace korvalune::dataforseo {

/// The fate of one posted point.
struct SubmitAck {
    size_t point_index = 0;
    Result<std::string> task_id;
    double cost_usd = 0;  ///< Can be above 0 even without a task.
};

/// Exactly one fate for each of the `count` points from `first_point` on, which were posted together. An
/// acknowledgement belongs to the point that its tag names, else to the one at its position. `seen_ids` holds
/// the scan's task ids so far, none of which may stand for a second point.
std::vector<SubmitAck> map_post_acks(size_t first_point, size_t count, const std::vector<PostedTask>& acks,
                                     std::set<std::string>& seen_ids);

}  // namespace korvalune::dataforseo
