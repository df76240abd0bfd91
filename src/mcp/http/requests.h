#pragma once

#include "mcp/http/client_socket.h"
#include "mcp/http/exchange.h"

namespace korvalune::mcp {

/// How a connection stands with its server, told by the thread that serves it.
class ConnectionStanding {
public:
    /// The head of a request has arrived, and is being answered. False when the connection has been answered
    /// already, and must close.
    virtual bool begin_request() = 0;
    /// Asks for a place among the connections of clients that have shown the token; true at once for one
    /// that holds a place.
    virtual bool prove() = 0;
    /// For a connection that has a place: whether it may stay open after the answer that is about to begin.
    virtual bool may_stay_open() = 0;
    /// Between requests the connection is idle, and may be closed to make room for another. False when it
    /// was.
    virtual bool set_idle(bool is_idle) = 0;
    /// The connection serves no more requests, and gives up its place while it closes.
    virtual void end() = 0;
    /// Stopped once the client has closed its side during a request.
    virtual std::stop_token client_left() const = 0;

protected:
    ~ConnectionStanding() = default;
};

/// Speaks HTTP/1.1 on the socket, one request after another, until the connection can carry no more.
void serve_requests(ClientSocket& socket, const HttpLimits& limits, const HttpHandler& handler,
                    ConnectionStanding& standing);

/// Answers without reading a request, and says that the connection closes.
void turn_away(ClientSocket& socket, const Reply& reply);
/// The bytes of that answer.
std::string reply_text(const Reply& reply);

}  // namespace korvalune::mcp
