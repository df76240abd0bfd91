#pragma once

#include <functional>
#include <map>
#include <mutex>

#include "commands/app_state.h"
#include "mcp/http/exchange.h"
#include "mcp/sessions.h"

namespace korvalune::mcp {

/// The endpoint's routes, and MCP's streamable HTTP transport behind "/mcp". Serves many requests at once.
class Transport {
public:
    /// `port` is the one that the endpoint listens on.
    Transport(AppState& app, uint16_t port) : app_(app), port_(port), sessions_(app.desktop.clock) {}

    void handle(HttpExchange& request);

private:
    /// Either answers with an event stream, or fails with the plain answer to send.
    using Outcome = Result<void, Reply>;

    Outcome route(HttpExchange& request);
    Outcome receive_message(HttpExchange& request);
    /// The response to one request; none when it was cancelled.
    std::optional<std::string> answer(HttpExchange& request, const std::string& session, const Json& message);
    Outcome open_event_stream(HttpExchange& request);
    /// The request's session, in use while the result lives.
    Result<Sessions::Use, Reply> session_of(const HttpExchange& request);

    using Enrolment = std::multimap<std::string, std::function<void()>>::iterator;
    Enrolment enrol(std::string key, std::function<void()> cancel);
    void withdraw(Enrolment enrolment);
    void cancel(const std::string& key);

    AppState& app_;
    const uint16_t port_;
    Sessions sessions_;
    std::mutex calls_mutex_;
    /// How to cancel each call under way, by its session and its request id.
    std::multimap<std::string, std::function<void()>> calls_;
};

}  // namespace korvalune::mcp
