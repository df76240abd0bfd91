#pragma once

#include "mcp/http/client_socket.h"
#include "mcp/http/exchange.h"

namespace korvalune::mcp {

/// Speaks HTTP/1.1 on the socket, one request after another, until the connection can carry no more.
void serve_requests(ClientSocket& socket, const HttpLimits& limits, const HttpHandler& handler);

/// Answers without reading a request, and says that the connection closes.
void turn_away(ClientSocket& socket, const Reply& reply);

}  // namespace korvalune::mcp
