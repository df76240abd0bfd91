#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace korvalune::mcp {

using Headers = std::vector<std::pair<std::string_view, std::string>>;

/// A whole answer, in plain text unless its headers give another type.
struct Reply {
    int status = 200;
    std::string text = {};
    Headers headers = {};
};

struct HttpLimits {
    /// Of clients that have shown the token. When all are taken, the one idle for longest is closed to make
    /// room, if it has been idle for `grace`; if none has, the request that asks for room is told to retry.
    size_t connections = 256;
    /// Of those, how many may stay open between requests. An answer given while more places are taken closes
    /// its connection, so that a burst of one client's calls leaves no more than these idle, and another
    /// client finds room at once.
    size_t kept_open = 128;
    /// So that a client never loses a request that it sends on an idle connection just as that is closed.
    /// Answers tell clients to reuse a connection only within a second less (`Keep-Alive: timeout`).
    std::chrono::milliseconds grace = std::chrono::seconds(6);
    /// Of connections that have not shown the token yet, and have been silent for a quarter of `proof`: the
    /// oldest beyond these are told to come back, and closed. New ones are told so at once only when this
    /// many again are unknown, and while this many are being told so, the next ones wait to be accepted.
    size_t unproven_connections = 32;
    /// For a new connection to send the whole head of its first request.
    std::chrono::milliseconds proof = std::chrono::seconds(2);
    uint32_t header_bytes = 16 * 1024;
    uint64_t body_bytes = 8 * 1024 * 1024;
    /// For the head of a request, again for its body, and for the client to take an answer.
    std::chrono::milliseconds stall = std::chrono::seconds(10);
    /// Between the requests of one connection.
    std::chrono::milliseconds idle = std::chrono::seconds(120);
    /// Between the keep-alive comments of an open event stream.
    std::chrono::milliseconds keep_alive = std::chrono::seconds(15);
};

/// One request whose head has been read, and the way to answer it: with one `reply`, or with an event stream.
/// A body is read only on demand. If it is not, the connection closes after the answer, so that the body is
/// never taken for another request. So does it unless the request was admitted.
class HttpExchange {
public:
    virtual std::string_view method() const = 0;
    /// Without the query.
    virtual std::string_view path() const = 0;
    /// The first of the headers of that name.
    virtual std::optional<std::string_view> header(std::string_view name) const = 0;
    virtual size_t header_count(std::string_view name) const = 0;
    /// The error is the answer to a body that is too large, malformed or stalled.
    virtual Result<std::string, Reply> read_body() = 0;

    /// The request has shown that its client may use the server: its connection takes a place among those of
    /// clients, and may stay open for their next request. False when no place is left.
    virtual bool admit() = 0;
    /// The connection closes after this answer, whatever the request was.
    virtual void close_after_answer() = 0;
    /// Stopped once the client has closed its side while its request is answered, which the server notices
    /// within a quarter of a second.
    virtual std::stop_token client_left() const = 0;

    virtual void reply(const Reply& reply) = 0;

    /// From now on the answer is an event stream, which the server keeps alive. Nothing is sent until there
    /// is something to send, so a quick answer takes one write.
    virtual void begin_events(const Headers& headers) = 0;
    /// Holds the stream open until the client leaves or `is_over` says so, which is asked about every second.
    virtual void hold_events(const std::function<bool()>& is_over) = 0;
    /// An event before the last one, whose data must be a single line. Keep-alives go on afterwards.
    virtual void send_event(std::string_view data) = 0;
    /// Ends the stream, after a last event if there is one. Its data must be a single line.
    virtual void end_events(std::optional<std::string_view> data) = 0;

protected:
    ~HttpExchange() = default;
};

using HttpHandler = std::function<void(HttpExchange&)>;

}  // namespace korvalune::mcp
