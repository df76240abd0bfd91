/*
 * Matches the acknowledgements of one batch of posted tasks to its points, so that each point ends
 * with one task id or one error. The caller passes the same set of seen ids for every batch of a
 * scan, which is how an id repeated in a later batch is caught.
 */
#include "scanner/dataforseo/acknowledgements.h"

#include "base/log.h"
#include "base/numbers.h"

namespace korvalune::dataforseo {
namespace {

SubmitAck fate_of(size_t point_index, const PostedTask& ack, std::set<std::string>& seen_ids) {
    if (ack.status_code != status_ok && ack.status_code != status_task_created) {
        return {point_index, fail("task rejected ({}): {}", ack.status_code, ack.status_message)};
    }
    // The cost is kept although the point fails, so that the spend still counts it.
    if (ack.id.empty()) return {point_index, fail("task acknowledged without an id"), ack.cost};
    if (!seen_ids.insert(ack.id).second) {
        return {point_index, fail("duplicate task id in submission ack: {}", ack.id), ack.cost};
    }
    return {point_index, ack.id, ack.cost};
}

}  // namespace

std::vector<SubmitAck> map_post_acks(size_t first_point, size_t count, const std::vector<PostedTask>& acks,
                                     std::set<std::string>& seen_ids) {
    // Subtracting after the first test avoids the sum `first_point + count`, which could overflow.
    const auto was_posted = [&](size_t point) { return point >= first_point && point - first_point < count; };
    std::vector<SubmitAck> fates;
    std::set<size_t> claimed;

    for (size_t position = 0; position < acks.size(); ++position) {
        const PostedTask& ack = acks[position];
        const auto tagged = ack.data ? parse_number<size_t>(ack.data->tag) : std::nullopt;
        // With 50 points from 100 on, position 3 and tag 120 give point 120; a missing tag, or tag
        // 900, gives 103.
        const size_t point = tagged && was_posted(*tagged) ? *tagged : first_point + position;
        if (!was_posted(point)) {
            print_diagnostic(
                "[DataForSEO] Submission ack {} maps to no requested point (position {}) — ignored", ack.id,
                position);
        } else if (!claimed.insert(point).second) {
            print_diagnostic("[DataForSEO] Duplicate submission ack for point {} — keeping the first", point);
        } else {
            fates.push_back(fate_of(point, ack, seen_ids));
        }
    }
    // These failures come after the acknowledged points, so the result is not sorted by point.
    for (size_t point = first_point; was_posted(point); ++point) {
        if (!claimed.contains(point))
            fates.push_back({point, fail("no submission ack received for this point")});
    }
    return fates;
}

}  // namespace korvalune::dataforseo
