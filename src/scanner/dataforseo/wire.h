#pragma once

#include "models/project.h"

/// The records that are sent to DataForSEO and read from it.
namespace korvalune::dataforseo {

inline constexpr int32_t status_ok = 20000;
inline constexpr int32_t status_task_created = 20100;
inline constexpr int32_t status_task_handed_over = 40601;
inline constexpr int32_t status_task_in_queue = 40602;

/// One map search at one point.
struct TaskPost {
    std::string keyword;
    std::string location_coordinate;
    int32_t depth = 20;
    int32_t max_crawl_pages = 5;
    bool search_this_area = false;
    std::string se_domain = "google.com";
    std::string language_code = "en";
    std::optional<int32_t> priority;
    std::optional<std::string> tag;  ///< The point's index.

    static Record<TaskPost> record();
};

TaskPost build_live_request(std::string_view keyword, const GridPoint& point);

inline constexpr size_t max_tasks_per_post = 100;

/// A queue task for each point, in order, cut into the bodies of as few posts as will do.
std::vector<std::vector<TaskPost>> build_priority_requests(const std::vector<GridPoint>& points,
                                                           std::string_view keyword, int32_t priority);

/// The outside of every reply.
template <class Task>
struct Envelope {
    int32_t status_code = 0;
    std::string status_message;
    double cost = 0;
    std::vector<Task> tasks;

    static Record<Envelope> record() {
        return {"Envelope",
                {
                    field("status_code", &Envelope::status_code).defaulted(),
                    field("status_message", &Envelope::status_message).defaulted(),
                    field("cost", &Envelope::cost).defaulted(),
                    field("tasks", &Envelope::tasks).defaulted(),
                }};
    }
};

struct Rating {
    std::optional<double> value;
    std::optional<int64_t> votes_count;

    static Record<Rating> record();
};

struct SerpItem {
    std::string type;
    std::string title;
    std::optional<Rating> rating;
    std::optional<std::string> domain;
    std::optional<std::string> url;
    std::optional<std::string> place_id;
    std::optional<std::string> address;
    std::optional<std::string> category;
    std::optional<double> latitude;
    std::optional<double> longitude;

    static Record<SerpItem> record();
};

struct SerpTaskResult {
    std::optional<std::vector<SerpItem>> items;

    static Record<SerpTaskResult> record();
};

/// A live search, or a fetched queue task.
struct SerpTask {
    std::string id;
    int32_t status_code = 0;
    std::string status_message;
    double cost = 0;
    std::optional<std::vector<SerpTaskResult>> result;

    static Record<SerpTask> record();
};

struct PostedTaskData {
    std::string tag;

    static Record<PostedTaskData> record();
};

/// The acknowledgement of one queue task.
struct PostedTask {
    std::string id;
    int32_t status_code = 0;
    std::string status_message;
    double cost = 0;
    std::optional<PostedTaskData> data;

    static Record<PostedTask> record();
};

/// The ready list covers the whole account, and another program's tasks may have null for either field.
struct ReadyTask {
    std::optional<std::string> id;
    std::optional<std::string> tag;

    static Record<ReadyTask> record();
};

struct ReadyWrapper {
    std::optional<std::vector<ReadyTask>> result;

    static Record<ReadyWrapper> record();
};

struct Money {
    std::optional<double> balance;

    static Record<Money> record();
};

struct UserDataResult {
    std::optional<Money> money;

    static Record<UserDataResult> record();
};

struct UserDataTask {
    std::optional<std::vector<UserDataResult>> result;

    static Record<UserDataTask> record();
};

}  // namespace korvalune::dataforseo
