#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>

#include "net/http.h"

namespace korvalune {

class HttpTransfer;

/// Speaks http and https, checks certificates, follows the system's proxy settings, and never follows a
/// redirect. It is cheap to make and for one thread at a time, so each job makes its own; connections are
/// kept for its life. Destruction abandons the requests in flight.
class HttpClient {
public:
    using Callback = std::function<void(HttpResult)>;

    HttpClient();
    HttpClient(const HttpClient&) = delete;
    ~HttpClient();

    /// One request, start to end. Any status is an answer, not an error.
    HttpResult send(HttpRequest request, const std::stop_token& stop = {});

    /// For many at once: `start` some, then call `deliver_next` until none is `in_flight`. They only make
    /// progress during that call.
    void start(HttpRequest request, Callback on_answer);
    size_t in_flight() const { return transfers_.size(); }
    /// Waits for one request to end and calls its callback, which may start others, or for `wake`. After a
    /// stop every request ends at once, as Stopped. False when none was in flight.
    bool deliver_next(const std::stop_token& stop = {});
    /// Ends the wait of `deliver_next`, or of the next call to it, without delivering anything. It is the
    /// one member that another thread may call.
    void wake();

private:
    struct Pending {
        std::unique_ptr<HttpTransfer> transfer;
        Callback on_answer;
    };

    /// `handle` and `code` are curl's.
    void deliver(void* handle, int code);

    void* multi_;
    std::map<void*, Pending> transfers_;
    std::atomic<bool> woken_ = false;
};

}  // namespace korvalune
