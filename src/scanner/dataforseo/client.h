#pragma once

#include <set>

#include "credentials/credentials.h"
#include "net/http_client.h"
#include "scanner/dataforseo/wire.h"
#include "scanner/point_result.h"

namespace korvalune {

/// Talks to DataForSEO with one account. Make one for each use; it is for one thread at a time. The answers
/// to point requests are read on threads of its own, as they arrive, so that reading one long answer holds up
/// neither the network nor the others; their callbacks run on the client's thread, one at a time.
///
/// It retries nothing, and no error names the login or the password. A stop ends every request as a
/// network error.
class DataforseoClient {
public:
    /// Which point an answer is for, and whose rank to find in it. The name must outlive the request.
    struct PointQuery {
        size_t point_index;
        std::string_view business_name;
    };
    using PointCallback = std::function<void(PointResult)>;

    /// `base_url` is `ServiceUrls::dataforseo`.
    DataforseoClient(std::string base_url, DataforseoCredentials account, std::stop_token stop);
    ~DataforseoClient();

    /// The account's balance in US dollars.
    Result<double> test_connection();
    Result<std::vector<dataforseo::PostedTask>> submit_priority_tasks(
        const std::vector<dataforseo::TaskPost>& chunk);
    /// The ids of the account's finished tasks. Gives up after `time_limit`, if not sooner.
    Result<std::set<std::string>> poll_tasks_ready(std::chrono::milliseconds time_limit);
    /// The body of the reply to a POST, for the service's other endpoints.
    Result<std::string> post(std::string_view path, std::string json_body);

    /// These two only start a request; `deliver_next` hands on its outcome, a failure included.
    void start_live_point(const dataforseo::TaskPost& task, PointQuery query, PointCallback on_point);
    void start_task_fetch(std::string_view task_id, PointQuery query, std::chrono::milliseconds time_limit,
                          PointCallback on_point);

    /// Started requests whose callbacks have not been called yet.
    size_t in_flight() const;
    /// Waits for one started request, and for its answer to be read, and calls its callback. False when none
    /// was in flight.
    bool deliver_next();
    /// Calls the callbacks of the answers that are read already, without waiting for any.
    void deliver_ready();

private:
    class AnswerReaders;

    HttpRequest request(std::string_view path, std::chrono::milliseconds timeout,
                        std::optional<std::string> json_body = std::nullopt) const;
    void start_point(HttpRequest request, PointQuery query, PointCallback on_point);
    template <class Task>
    Result<std::vector<Task>> exchange(HttpRequest request);

    std::string base_url_;
    DataforseoCredentials account_;
    std::stop_token stop_;
    HttpClient http_;
    std::unique_ptr<AnswerReaders> readers_;
};

}  // namespace korvalune
