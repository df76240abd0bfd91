#pragma once

#include "mcp/http/exchange.h"

namespace korvalune {
class Database;
}

/// Who may speak to the endpoint. Each check fails with the answer that refuses the request.
namespace korvalune::mcp {

/// Host and Origin, when they are sent, must name this machine: that keeps out web pages, also those whose
/// own name has been pointed at 127.0.0.1. A Host names the endpoint's own `port`, or none; an Origin names
/// the page's, which may be any.
Result<void, Reply> require_loopback_names(const HttpExchange& request, uint16_t port);

/// Reads the stored token for every request, so a rotation counts at once.
Result<void, Reply> require_bearer_with_state(Database& db, const HttpExchange& request);

}  // namespace korvalune::mcp
