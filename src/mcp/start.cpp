/*
 * Binds the first free port of a small range, records the outcome in the status and the log, and
 * starts the HTTP server with a transport as its request handler.
 */
#include "mcp/start.h"

#include <algorithm>

#include "base/log.h"
#include "connection/mcp_status.h"
#include "mcp/transport.h"

namespace korvalune::mcp {
namespace {

constexpr int candidate_count = 10;

/// Records in the status why it failed.
Result<Listener, std::error_code> bind_with_fallback(uint16_t first, McpStatus& status) {
    // Computed as int and capped at the highest port: starting from 65530, six ports are tried. A
    // uint16_t counter would wrap at 65535 and not end the loop.
    const int last = std::min<int>(first + candidate_count - 1, UINT16_MAX);
    for (int port = first; port <= last; ++port) {
        auto listener = Listener::bind(static_cast<uint16_t>(port));
        if (listener) return listener;
        // Only a taken port is worth another try; a different error ends the search at once.
        if (listener.error() != std::errc::address_in_use) {
            status.set_failed(listener.error().message());
            log_error("[MCP] failed to bind 127.0.0.1:{}: {}", port, listener.error().message());
            return listener;
        }
        log_warning("[MCP] port {} in use, trying next", port);
    }
    const std::string reason = fmt::format("all MCP candidate ports ({}..{}) in use", first, last);
    status.set_failed(reason);
    log_error("[MCP] {}", reason);
    return fail_with(std::make_error_code(std::errc::address_in_use));
}

void log_exit(const std::string& error) {
    log_error("[MCP] server exited with error: {}", error);
}

}  // namespace

std::unique_ptr<HttpServer> start(AppState& app, uint16_t port, const HttpLimits& limits) {
    auto listener = bind_with_fallback(port, app.mcp_status);
    if (!listener) {
        log_exit(listener.error().message());
        return nullptr;
    }
    // The port is read here and below before the listener is moved into the server.
    app.mcp_status.set_running(listener->port);
    log_info("[MCP] listening on http://127.0.0.1:{}/mcp", listener->port);

    // The handler owns the transport, which thus lives as long as the last copy of the handler.
    const auto handle = [transport = std::make_shared<Transport>(app, listener->port)](
                            HttpExchange& request) { transport->handle(request); };
    const auto on_failure = [&status = app.mcp_status](const std::string& error) {
        status.set_failed(error);
        log_error("[MCP] server error: {}", error);
        log_exit(error);
    };
    return std::make_unique<HttpServer>(std::move(*listener), limits, handle, on_failure);
}

}  // namespace korvalune::mcp
