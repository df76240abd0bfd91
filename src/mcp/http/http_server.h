#pragma once

#include <list>
#include <thread>

#include "base/child_process.h"
#include "mcp/http/exchange.h"
#include "mcp/http/listener.h"

namespace korvalune::mcp {

/// Serves a listener with a thread for each connection. Destruction cuts every connection and joins the
/// threads, so whatever a handler waits for must have been told to stop by then.
class HttpServer {
public:
    /// The handler runs on the connections' threads. `on_failure` runs on the server's own, if serving breaks
    /// down.
    HttpServer(Listener listener, HttpLimits limits, HttpHandler handler,
               std::function<void(const std::string&)> on_failure);
    ~HttpServer();

private:
    struct Client;

    Result<> serve(const std::stop_token& stop);
    void admit(FileDescriptor socket, const Channel& wake_up);

    const Listener listener_;
    const HttpLimits limits_;
    const HttpHandler handler_;
    std::list<Client> clients_;  ///< Only the server's own thread touches the list.
    std::jthread thread_;
};

}  // namespace korvalune::mcp
