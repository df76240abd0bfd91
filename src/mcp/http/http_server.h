#pragma once

#include <list>
#include <mutex>
#include <thread>

#include "base/child_process.h"
#include "mcp/http/exchange.h"
#include "mcp/http/listener.h"

namespace korvalune::mcp {

/// Serves a listener with a thread for each connection. Destruction cuts every connection and joins the
/// threads, so whatever a handler waits for must have been told to stop by then.
///
/// A new connection has `HttpLimits::proof` to send a request that its handler admits. Of those that have
/// been silent for a while without doing so, only the newest few are kept, and the others are told to come
/// back, since a slow client cannot be told from a silent one; only when there are still very many unknown
/// connections is a new one told so at once, and when even those are many, new ones wait unaccepted until
/// one of them is done, since a connection is never closed with its request unread. Only admitted ones stay
/// open between requests, and only those answered while most places were free, so that one client's burst
/// of calls leaves room for others. When they take all places, the one idle for longest is closed to make
/// room, once it has been idle longer than its client was told to reuse it, so that a client that has shown
/// the token is never kept out for long by idle or unknown ones, and none loses a request to it. Until then,
/// a request that asks for room is told to retry.
class HttpServer {
public:
    /// The handler runs on the connections' threads. `on_failure` runs on the server's own, if serving breaks
    /// down.
    HttpServer(Listener listener, HttpLimits limits, HttpHandler handler,
               std::function<void(const std::string&)> on_failure);
    ~HttpServer();

private:
    class Client;
    using Clients = std::list<Client>;

    Result<> serve(const std::stop_token& stop);
    /// Whether a new connection can be taken in, or at least told to retry. If not, it waits in the
    /// listener's queue.
    bool can_take_another();
    void admit(FileDescriptor socket, const Channel& wake_up);
    /// With the lock held: tells one that came when there was no room to retry, and reads what it still sends
    /// for a while before closing, since a connection closed with its request unread would be reset, and the
    /// client could lose the answer.
    void refuse(FileDescriptor socket, const Channel& wake_up);
    /// For a connection's own thread.
    bool prove(Client& client);
    /// With the lock held: the connection has not sent its first request, nor anything for a while.
    bool is_long_silent(const Client& client, Deadline now) const;
    /// With the lock held: the first such connection, if there is one.
    Clients::iterator find_long_silent();
    /// With the lock held: fewer connections are unproven than may be.
    bool has_unproven_room() const;
    /// Keeps the newest few of those, and turns the others away.
    void turn_away_long_silent();
    /// Tells the requests whose clients have gone.
    void notice_hang_ups();
    /// The clients that are done, or all of them, taken out of the list.
    Clients take_clients(bool only_done);

    const Listener listener_;
    const HttpLimits limits_;
    const HttpHandler handler_;
    /// Over the standing of each client, and over the list for every thread but the server's, which alone
    /// changes it.
    std::mutex mutex_;
    Clients clients_;
    std::jthread thread_;
};

}  // namespace korvalune::mcp
