#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "base/child_process.h"
#include "base/json.h"
#include "browser/browser_error.h"

namespace korvalune {

/// The DevTools protocol over Chrome's pipe. For any number of threads. A session names one page; the
/// empty session is the browser itself.
///
/// Every wait ends at its deadline, when the stop token is set, and when Chrome or the page's process dies.
class DevToolsConnection {
public:
    static constexpr std::chrono::seconds call_limit{30};

    /// `wake` is a second channel, with which callers rouse the thread that serves the pipe.
    DevToolsConnection(FileDescriptor pipe, Channel wake, std::stop_token stop);

    BrowserResult<Json> call(const std::string& session, std::string_view method,
                             Json params = Json::object(), Deadline deadline = deadline_in(call_limit));
    /// Sends a command and drops its answer.
    void post(const std::string& session, std::string_view method, Json params);

    /// From now on keeps a session's events of that method, in place of any that were kept before.
    void watch(const std::string& session, std::string method);
    /// The parameters of the oldest kept event.
    BrowserResult<Json> next_event(const std::string& session, Deadline deadline);
    /// Drops what is known of a session that is no longer used.
    void forget(const std::string& session);

    /// No wait, whatever its own deadline, goes past this one.
    void set_final_deadline(Deadline deadline);
    const std::stop_token& stop_token() const { return stop_; }

private:
    struct Session {
        bool has_ended = false;
        std::string watched_method;
        std::deque<Json> events;
    };

    void serve_pipe(const std::stop_token& closing);
    void take_message(std::string text);
    void take_event(const Json& event);

    /// These need `mutex_`.
    int64_t enqueue(const std::string& session, std::string_view method, Json params);
    template <class Condition>
    BrowserResult<> wait(std::unique_lock<std::mutex>& lock, const std::string& session, Deadline deadline,
                         Condition is_ready);

    FileDescriptor pipe_;
    Channel wake_;
    std::stop_token stop_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::string outbox_;
    int64_t last_id_ = 0;
    std::map<int64_t, std::optional<Json>> awaited_replies_;
    std::map<std::string, Session> sessions_;
    Deadline final_deadline_ = Deadline::max();
    bool is_closed_ = false;

    std::jthread server_;
};

}  // namespace korvalune
