#pragma once

#include <memory>

#include "commands/app_state.h"
#include "mcp/http/http_server.h"

namespace korvalune::mcp {

/// Serves MCP on the first free one of `port` and the nine after it, until the result is destroyed; request
/// `app.quitting` first, so that waiting tools end. The outcome goes to `app.mcp_status` and the log. Null
/// when it could not listen, which the rest of the program survives.
std::unique_ptr<HttpServer> start(AppState& app, uint16_t port, const HttpLimits& limits = {});

}  // namespace korvalune::mcp
