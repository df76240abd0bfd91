/*
 * Builds the search tasks to be posted and describes how each record maps to its named fields.
 * Live and queue searches share one builder, so keyword escaping and coordinate format are the
 * same in both; queue tasks then get a priority and a tag.
 */
#include "scanner/dataforseo/wire.h"

#include "base/text.h"

namespace korvalune::dataforseo {

// "%" must be escaped first: "50% a+b" becomes "50%25 a%2Bb", while the other order would turn "+"
// into "%252B". Coordinates have seven decimals, so 40.7128 is written as 40.7128000.
TaskPost build_live_request(std::string_view keyword, const GridPoint& point) {
    // The service decodes "%xx" in a keyword, and reads "+" as a space.
    return {.keyword = replace_all(replace_all(keyword, "%", "%25"), "+", "%2B"),
            .location_coordinate = fmt::format("{:.7f},{:.7f},14z", point.latitude, point.longitude)};
}

std::vector<std::vector<TaskPost>> build_priority_requests(const std::vector<GridPoint>& points,
                                                           std::string_view keyword, int32_t priority) {
    std::vector<std::vector<TaskPost>> chunks;
    for (size_t index = 0; index < points.size(); ++index) {
        // Starts a new chunk at index 0, 100, 200 and so on, so 250 points make chunks of 100, 100
        // and 50. No points give no chunks, and no chunk is empty.
        if (index % max_tasks_per_post == 0) chunks.emplace_back();
        TaskPost& task = chunks.back().emplace_back(build_live_request(keyword, points[index]));
        task.priority = priority;
        // The index counts through the whole scan, not within the chunk, so the first task of the
        // second chunk has the tag "100".
        task.tag = std::to_string(index);
    }
    return chunks;
}

// Priority and tag are left out when unset, as they are for a live request, which sets neither.
Record<TaskPost> TaskPost::record() {
    return {"TaskPost",
            {
                field("keyword", &TaskPost::keyword),
                field("location_coordinate", &TaskPost::location_coordinate),
                field("depth", &TaskPost::depth),
                field("max_crawl_pages", &TaskPost::max_crawl_pages),
                field("search_this_area", &TaskPost::search_this_area),
                field("se_domain", &TaskPost::se_domain),
                field("language_code", &TaskPost::language_code),
                field("priority", &TaskPost::priority).omitted_when_none(),
                field("tag", &TaskPost::tag).omitted_when_none(),
            }};
}

Record<Rating> Rating::record() {
    return {"Rating", {field("value", &Rating::value), field("votes_count", &Rating::votes_count)}};
}

// The type has no default, unlike the title; it decides whether an item counts as a listing.
Record<SerpItem> SerpItem::record() {
    return {"SerpItem",
            {
                field("type", &SerpItem::type),
                field("title", &SerpItem::title).defaulted(),
                field("rating", &SerpItem::rating),
                field("domain", &SerpItem::domain),
                field("url", &SerpItem::url),
                field("place_id", &SerpItem::place_id),
                field("address", &SerpItem::address),
                field("category", &SerpItem::category),
                field("latitude", &SerpItem::latitude),
                field("longitude", &SerpItem::longitude),
            }};
}

Record<SerpTaskResult> SerpTaskResult::record() {
    return {"SerpTaskResult", {field("items", &SerpTaskResult::items)}};
}

// The status code starts at 0, which is not the success code, so a task that keeps this default is
// treated as failed.
Record<SerpTask> SerpTask::record() {
    return {"SerpTask",
            {
                field("id", &SerpTask::id).defaulted(),
                field("status_code", &SerpTask::status_code).defaulted(),
                field("status_message", &SerpTask::status_message).defaulted(),
                field("cost", &SerpTask::cost).defaulted(),
                field("result", &SerpTask::result),
            }};
}

Record<PostedTaskData> PostedTaskData::record() {
    return {"PostedTaskData", {field("tag", &PostedTaskData::tag).defaulted()}};
}

// The data holds the tag that was posted, by which an acknowledgement can be matched to its point.
Record<PostedTask> PostedTask::record() {
    return {"PostedTask",
            {
                field("id", &PostedTask::id).defaulted(),
                field("status_code", &PostedTask::status_code).defaulted(),
                field("status_message", &PostedTask::status_message).defaulted(),
                field("cost", &PostedTask::cost).defaulted(),
                field("data", &PostedTask::data),
            }};
}

Record<ReadyTask> ReadyTask::record() {
    return {"ReadyTask", {field("id", &ReadyTask::id), field("tag", &ReadyTask::tag)}};
}

Record<ReadyWrapper> ReadyWrapper::record() {
    return {"ReadyWrapper", {field("result", &ReadyWrapper::result)}};
}

// The balance sits inside nested optional records, so a reader has to check each level, from the
// task's result down to this field, before using it.
Record<Money> Money::record() {
    return {"Money", {field("balance", &Money::balance)}};
}

Record<UserDataResult> UserDataResult::record() {
    return {"UserDataResult", {field("money", &UserDataResult::money)}};
}

Record<UserDataTask> UserDataTask::record() {
    return {"UserDataTask", {field("result", &UserDataTask::result)}};
}

}  // namespace korvalune::dataforseo
