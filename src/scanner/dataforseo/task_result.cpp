/*
 * Turns one service task into the outcome of a grid point. The task is first reduced to its
 * listings or an error, which then becomes a ranked or a failed point, and cost and queue status
 * are added in either case.
 */
#include "scanner/dataforseo/task_result.h"

namespace korvalune::dataforseo {
namespace {

BusinessResult to_business(SerpItem item) {
    const Rating rating = item.rating.value_or(Rating{});
    // A vote count that does not fit 32 bits is dropped, not cut short; the rating value stays.
    const bool has_count = rating.votes_count && std::in_range<int32_t>(*rating.votes_count);
    return {
        .name = std::move(item.title),
        .rating = rating.value,
        .review_count = has_count ? std::optional(static_cast<int32_t>(*rating.votes_count)) : std::nullopt,
        .place_id = std::move(item.place_id),
        .place_url = std::move(item.url),
        .domain = std::move(item.domain),
        .address = std::move(item.address),
        .latitude = item.latitude,
        .longitude = item.longitude,
        .category = std::move(item.category),
    };
}

Result<std::vector<BusinessResult>> take_listings(SerpTask& task) {
    if (task.status_code != status_ok) {
        return fail("DataForSEO task {} error {}: {}", task.id, task.status_code, task.status_message);
    }
    // Missing items are an error, but an empty list of items is a success with no listings.
    if (!task.result || task.result->empty() || !task.result->front().items) {
        return fail("DataForSEO returned no result for task {}", task.id);
    }
    std::vector<BusinessResult> listings;
    for (SerpItem& item : *task.result->front().items) {
        // Items of other types are skipped.
        if (item.type == "maps_search") listings.push_back(to_business(std::move(item)));
    }
    return listings;
}

}  // namespace

PointResult task_to_point_result(SerpTask task, size_t point_index, std::string_view business_name,
                                 double fallback_cost) {
    // Moves the items out of the task but leaves its status and cost, which are read below.
    auto listings = take_listings(task);
    PointResult point = listings ? ranked_point(point_index, std::move(*listings), business_name)
                                 : failed_point(point_index, listings.error());
    point.cost_usd = task.cost > 0 ? task.cost : fallback_cost;
    point.still_queued =
        task.status_code == status_task_handed_over || task.status_code == status_task_in_queue;
    return point;
}

}  // namespace korvalune::dataforseo
