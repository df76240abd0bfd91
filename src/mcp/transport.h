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
    explicit Transport(AppState& app) : app_(app) {}

    void handle(HttpExchange& request);

private:
    /// Either answers with an event stream, or fails with the plain answer to send.
    using Outcome = Result<void, Reply>;

    struct OpenSession {
        std::string id;
        std::string_view protocol;
    };

    Outcome route(HttpExchange& request);
    Outcome receive_message(HttpExchange& request);
    /// The response to one request; none when it was cancelled.
    std::optional<std::string> answer(HttpExchange& request, const std::string& session, const Json& message);
    Outcome open_event_stream(HttpExchange& request);
    Result<OpenSession, Reply> session_of(const HttpExchange& request);

    using Enrolment = std::multimap<std::string, std::function<void()>>::iterator;
    Enrolment enrol(std::string key, std::function<void()> cancel);
    void withdraw(Enrolment enrolment);
    void cancel(const std::string& key);

    AppState& app_;
    Sessions sessions_;
    std::mutex calls_mutex_;
    /// How to cancel each call under way, by its session and its request id.
    std::multimap<std::string, std::function<void()>> calls_;
};

}  // namespace korvalune::mcp
