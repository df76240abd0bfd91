/*
 * Sends requests to DataForSEO and turns the replies into values, errors or point results.
 * Account, submit and poll calls block until their reply is read. Point requests take a longer
 * path: the HTTP client receives the answer, a reader thread parses it, and the client's own
 * thread calls the callback from `deliver_next` or `deliver_ready`. One mutex guards the queues
 * and counters that the threads share.
 */
#include "scanner/dataforseo/client.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "net/url.h"
#include "scanner/dataforseo/task_result.h"

namespace korvalune {
namespace {

using namespace dataforseo;

constexpr std::chrono::milliseconds short_timeout = std::chrono::seconds(30);
constexpr std::chrono::milliseconds search_timeout = std::chrono::seconds(60);
constexpr size_t quoted_body_characters = 200;
constexpr unsigned most_answer_readers = 8;

// The cost is kept because a reply can report a charge and still carry no usable result.
struct Failure {
    std::string message;
    bool transient = false;
    double cost_usd = 0;
};

Failure unreadable(const std::string& reason) {
    return {fmt::format("Failed to parse DataForSEO response: {}", reason), true};
}

// Account problems are not transient, since the same request would meet them again. Every other
// status that gets here is marked transient, a 404 as much as a 503.
Failure refused(int status, const std::string& status_text, std::string_view body) {
    if (status == 401 || status == 403) return {"invalid DataForSEO credentials"};
    if (status == 402) return {"insufficient DataForSEO account balance"};
    return {fmt::format("DataForSEO request failed (HTTP {}): {}", status_text,
                        repair_utf8(first_characters(body, quoted_body_characters))),
            true};
}

// The order of the tests decides the message: no status at all is a network error, then a status
// outside 200 to 299 is a refusal, and only then is a broken body called unreadable. `status_text`
// lets the caller choose how a status is worded.
Result<std::string, Failure> successful_body(HttpResult answer, std::string (*status_text)(int)) {
    if (!answer && !answer.error().status) {
        return fail_with(
            Failure{fmt::format("Network error contacting DataForSEO: {}", answer.error().message), true});
    }
    // When only the body failed, the status still says the most.
    const int status = answer ? answer->status : *answer.error().status;
    if (status < 200 || status > 299) {
        return fail_with(refused(status, status_text(status), answer ? answer->body : ""));
    }
    if (!answer) return fail_with(unreadable(answer.error().message));
    return std::move(answer->body);
}

template <class Task>
Result<Envelope<Task>, Failure> read_envelope(HttpResult answer) {
    const std::string body = TRY(successful_body(std::move(answer), describe_status));
    auto envelope = from_json_text<Envelope<Task>>(body);
    if (!envelope) return fail_with(unreadable(envelope.error()));
    // A successful HTTP status can still wrap an error of the service, so the envelope's own code
    // is tested too. Its cost is carried along.
    if (envelope->status_code != status_ok) {
        return fail_with(
            Failure{fmt::format("DataForSEO error {}: {}", envelope->status_code, envelope->status_message),
                    false, envelope->cost});
    }
    return std::move(*envelope);
}

Result<PointResult, Failure> read_point(HttpResult answer, DataforseoClient::PointQuery query) {
    Envelope<SerpTask> envelope = TRY(read_envelope<SerpTask>(std::move(answer)));
    if (envelope.tasks.empty()) {
        return fail_with(Failure{"DataForSEO returned no task in response", false, envelope.cost});
    }
    return task_to_point_result(std::move(envelope.tasks.front()), query.point_index, query.business_name,
                                envelope.cost);
}

// A failure becomes a point with an error, so a callback gets a result in either case.
PointResult point_of(HttpResult answer, DataforseoClient::PointQuery query) {
    auto point = read_point(std::move(answer), query);
    if (point) return std::move(*point);
    const Failure& failure = point.error();
    return {.error = failure.message,
            .point_index = query.point_index,
            .cost_usd = failure.cost_usd,
            .transient = failure.transient};
}

}  // namespace

/// A few threads that read answers into points. What they have read waits for `deliver_one`, on the client's
/// thread, which they wake through the HTTP client.
class DataforseoClient::AnswerReaders {
public:
    // `hardware_concurrency` may return 0 when it is unknown, which the clamp raises to 1; 16
    // cores give 8 threads.
    explicit AnswerReaders(HttpClient& http)
        : http_(http),
          most_threads_(std::clamp(std::thread::hardware_concurrency(), 1U, most_answer_readers)) {}

    // Answers still waiting are dropped and their callbacks are not called. Each thread finishes
    // the answer it is reading, and is joined when `threads_` is destroyed.
    ~AnswerReaders() {
        {
            const std::scoped_lock lock(mutex_);
            closing_ = true;
        }
        answer_waiting_.notify_all();
    }

    void read(HttpResult answer, PointQuery query, PointCallback on_point) {
        const std::scoped_lock lock(mutex_);
        unread_.push_back({std::move(answer), query, std::move(on_point)});
        ++unfinished_;
        // A thread is added only when the present ones cannot take all the work. With 2 threads
        // both reading and 1 answer waiting, 2 < 3 starts a third; with one of them idle, 2 < 2
        // does not.
        if (threads_.size() < most_threads_ && threads_.size() < unread_.size() + reading_) {
            threads_.emplace_back([this] { work(); });
        }
        answer_waiting_.notify_one();
    }

    /// Answers that have not been delivered yet, read or not.
    size_t unfinished() const {
        const std::scoped_lock lock(mutex_);
        return unfinished_;
    }

    /// Calls the callback of one answer that has been read. When `wait`, waits for one if any is unfinished.
    bool deliver_one(bool wait) {
        std::unique_lock lock(mutex_);
        // Without the test for 0 unfinished answers, this would wait forever once nothing is left
        // to read.
        if (wait) point_waiting_.wait(lock, [&] { return !read_.empty() || unfinished_ == 0; });
        if (read_.empty()) return false;
        auto [on_point, point] = std::move(read_.front());
        read_.pop_front();
        // Counted off before the callback runs, so a callback that asks `in_flight` no longer
        // finds its own request there.
        --unfinished_;
        // The callback must run unlocked: it may start requests or ask for counts, which take this
        // mutex, and the readers can go on meanwhile.
        lock.unlock();
        on_point(std::move(point));
        return true;
    }

private:
    struct Unread {
        HttpResult answer;
        PointQuery query;
        PointCallback on_point;
    };

    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            answer_waiting_.wait(lock, [&] { return closing_ || !unread_.empty(); });
            // Tested before the queue is looked at, so closing does not wait for a backlog to be
            // read.
            if (closing_) return;
            Unread next = std::move(unread_.front());
            unread_.pop_front();
            ++reading_;
            // Reading happens outside the lock, otherwise the threads would take turns and the
            // client's thread would wait for them.
            lock.unlock();
            PointResult point = point_of(std::move(next.answer), next.query);
            lock.lock();
            --reading_;
            read_.emplace_back(std::move(next.on_point), std::move(point));
            // The client's thread may be waiting in either of two places: here when no request is
            // on the network, or inside the HTTP client when some are. Both are woken, as this
            // thread does not know which.
            point_waiting_.notify_one();
            http_.wake();
        }
    }

    // The client declares `http_` before `readers_`, so the readers are destroyed first and cannot
    // wake an HTTP client that is gone. Keep that order.
    HttpClient& http_;
    const unsigned most_threads_;
    mutable std::mutex mutex_;
    std::condition_variable answer_waiting_;
    std::condition_variable point_waiting_;
    std::deque<Unread> unread_;
    std::deque<std::pair<PointCallback, PointResult>> read_;
    size_t reading_ = 0;
    size_t unfinished_ = 0;
    bool closing_ = false;
    // Last, so that they are joined before the rest goes.
    std::vector<std::jthread> threads_;
};

DataforseoClient::DataforseoClient(std::string base_url, DataforseoCredentials account, std::stop_token stop)
    : base_url_(std::move(base_url)),
      account_(std::move(account)),
      stop_(std::move(stop)),
      readers_(std::make_unique<AnswerReaders>(http_)) {}

// Defined here because `AnswerReaders` is incomplete in the header, and `unique_ptr` needs the
// whole type to delete it.
DataforseoClient::~DataforseoClient() = default;

// A request counts in the HTTP client until its answer arrives, and in the readers from then until
// delivery.
size_t DataforseoClient::in_flight() const {
    return http_.in_flight() + readers_->unfinished();
}

// While requests are on the network, it takes a finished point if there is one and otherwise waits
// in the HTTP client, which an answer or a reader's wake can end. Once the network is idle, it
// waits on the readers alone. It gives up only when both have nothing left.
bool DataforseoClient::deliver_next() {
    while (true) {
        const bool is_waiting_for_network = http_.in_flight() > 0;
        if (readers_->deliver_one(!is_waiting_for_network)) return true;
        if (!is_waiting_for_network) return false;
        http_.deliver_next(stop_);
    }
}

void DataforseoClient::deliver_ready() {
    while (readers_->deliver_one(false)) {
    }
}

HttpRequest DataforseoClient::request(std::string_view path, std::chrono::milliseconds timeout,
                                      std::optional<std::string> json_body) const {
    return {.url = base_url_ + std::string(path),
            .timeout = timeout,
            .json_body = std::move(json_body),
            .basic_auth = BasicAuth{account_.login, account_.password}};
}

// Only the message of a failure survives here; its cost and its transient mark do not reach the
// callers.
template <class Task>
Result<std::vector<Task>> DataforseoClient::exchange(HttpRequest request) {
    auto envelope = read_envelope<Task>(http_.send(std::move(request), stop_));
    if (!envelope) return fail(envelope.error().message);
    return std::move(envelope->tasks);
}

Result<double> DataforseoClient::test_connection() {
    const auto tasks = TRY(exchange<UserDataTask>(request("/v3/appendix/user_data", short_timeout)));
    // Each level of the reply can be absent, so all are tested before the first result is read. A
    // missing balance is an error and does not count as 0.
    if (!tasks.empty() && tasks[0].result && !tasks[0].result->empty()) {
        const Money money = tasks[0].result->front().money.value_or(Money{});
        if (money.balance) return *money.balance;
    }
    return fail("DataForSEO response missing account balance");
}

Result<std::vector<PostedTask>> DataforseoClient::submit_priority_tasks(const std::vector<TaskPost>& chunk) {
    return exchange<PostedTask>(
        request("/v3/serp/google/maps/task_post", short_timeout, to_json_text(chunk)));
}

Result<std::set<std::string>> DataforseoClient::poll_tasks_ready(std::chrono::milliseconds time_limit) {
    // The shorter limit wins: 5 seconds left gives a timeout of 5, and 2 minutes left gives 30
    // seconds.
    const auto wrappers = TRY(exchange<ReadyWrapper>(
        request("/v3/serp/google/maps/tasks_ready", std::min(short_timeout, time_limit))));
    std::set<std::string> ids;
    for (const ReadyWrapper& wrapper : wrappers) {
        for (const ReadyTask& task : wrapper.result.value_or(std::vector<ReadyTask>{})) {
            if (task.id && !task.id->empty()) ids.insert(*task.id);
        }
    }
    return ids;
}

// The body is returned unparsed, so an error that the service reports inside a successful reply is
// left for the caller to find.
Result<std::string> DataforseoClient::post(std::string_view path, std::string json_body) {
    auto body = successful_body(http_.send(request(path, search_timeout, std::move(json_body)), stop_),
                                [](int status) { return std::to_string(status); });
    if (!body) return fail(body.error().message);
    return std::move(*body);
}

void DataforseoClient::start_live_point(const TaskPost& task, PointQuery query, PointCallback on_point) {
    // The single task is wrapped in a vector because the endpoint takes a JSON array.
    start_point(
        request("/v3/serp/google/maps/live/advanced", search_timeout, to_json_text(std::vector{task})), query,
        std::move(on_point));
}

void DataforseoClient::start_task_fetch(std::string_view task_id, PointQuery query,
                                        std::chrono::milliseconds time_limit, PointCallback on_point) {
    // The id becomes part of the path, so characters such as a slash have to be encoded.
    const std::string path = "/v3/serp/google/maps/task_get/advanced/" + percent_encode(task_id);
    start_point(request(path, std::min(search_timeout, time_limit)), query, std::move(on_point));
}

void DataforseoClient::start_point(HttpRequest request, PointQuery query, PointCallback on_point) {
    // The lambda is `mutable` so that it can move the callback on to the readers. It holds `this`,
    // so the client must stay in place while requests run.
    http_.start(std::move(request), [this, query, on_point = std::move(on_point)](HttpResult answer) mutable {
        readers_->read(std::move(answer), query, std::move(on_point));
    });
}

}  // namespace korvalune
