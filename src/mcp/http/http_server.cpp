#include "mcp/http/http_server.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <poll.h>

#include "mcp/http/requests.h"

namespace korvalune::mcp {

using namespace std::chrono_literals;

namespace {

/// Unproven until the head of its first request has arrived, then checked until its handler admits it. One
/// that stays silent too long among too many is told to come back, and serves nothing after that.
/// Refused is one that came when there was no room, and is told so. Closed is one that serves no more.
enum class Standing { Unproven, Checked, Busy, Idle, TurnedAway, Refused, Closed };

const Reply too_many_connections = {503, "Service Unavailable: too many connections", {{"Retry-After", "1"}}};

/// How often the connections that are answering a request are checked for a client that has gone.
constexpr std::chrono::milliseconds hang_up_watch = 250ms;

}  // namespace

class HttpServer::Client final : public ConnectionStanding {
public:
    Client(HttpServer& server, FileDescriptor descriptor)
        : socket(std::move(descriptor), server.limits_.stall), server_(server) {}
    ~Client() { socket.interrupt(); }

    bool prove() override { return server_.prove(*this); }

    bool begin_request() override {
        const std::scoped_lock lock(server_.mutex_);
        if (standing == Standing::Unproven) standing = Standing::Checked;
        return standing != Standing::TurnedAway;
    }

    std::stop_token client_left() const override { return left.get_token(); }

    bool may_stay_open() override {
        const std::scoped_lock lock(server_.mutex_);
        const auto proven = std::ranges::count_if(server_.clients_, &Client::is_proven);
        return proven <= static_cast<ptrdiff_t>(server_.limits_.kept_open);
    }

    bool set_idle(bool is_idle) override {
        const std::scoped_lock lock(server_.mutex_);
        if (standing == Standing::Closed) return false;
        standing = is_idle ? Standing::Idle : Standing::Busy;
        idle_since = std::chrono::steady_clock::now();
        return true;
    }

    void end() override {
        const std::scoped_lock lock(server_.mutex_);
        standing = Standing::Closed;
    }

    /// With the server's lock held.
    void close() {
        standing = Standing::Closed;
        socket.interrupt();
    }

    /// With the server's lock held, for one that has sent nothing yet. A client that was only slow learns why
    /// it has to come back; its own thread discards what it still sends, and closes the connection.
    void turn_away() {
        standing = Standing::TurnedAway;
        socket.end_with(reply_text(too_many_connections));
    }

    bool is_proven() const { return standing == Standing::Busy || standing == Standing::Idle; }

    ClientSocket socket;
    const Deadline accepted_at = std::chrono::steady_clock::now();
    Standing standing = Standing::Unproven;
    Deadline idle_since;  ///< While it is idle.
    /// A client that has gone never sends another request, so one for the whole connection.
    std::stop_source left;
    std::atomic<bool> is_done = false;

private:
    HttpServer& server_;

public:
    std::jthread thread;  ///< Last, so that it is joined before the rest goes.
};

HttpServer::HttpServer(Listener listener, HttpLimits limits, HttpHandler handler,
                       std::function<void(const std::string&)> on_failure)
    : listener_(std::move(listener)),
      limits_(limits),
      handler_(std::move(handler)),
      thread_([this, on_failure = std::move(on_failure)](const std::stop_token& stop) {
          if (const Result<> served = serve(stop); !served) on_failure(served.error());
      }) {}

HttpServer::~HttpServer() = default;

Result<> HttpServer::serve(const std::stop_token& stop) {
    // A byte on this channel ends the poll: sent on a stop, and by each connection that is done.
    const Channel wake_up = TRY(Channel::open());
    const std::stop_callback on_stop(stop, [&] { send_some(wake_up.ours, "."); });

    Result<> outcome;
    Deadline next_keep_alive = deadline_in(limits_.keep_alive);
    Deadline next_watch = deadline_in(hang_up_watch);
    for (Deadline next_sweep = deadline_in(limits_.proof / 4); outcome && !stop.stop_requested();) {
        // Without room, new connections wait in the listener's queue until one ends or is turned away.
        const bool can_take = can_take_another();
        pollfd wanted[] = {{can_take ? listener_.socket.get() : -1, POLLIN, 0},
                           {wake_up.theirs.get(), POLLIN, 0}};
        const auto patience =
            std::min({time_left(next_keep_alive), time_left(next_sweep), time_left(next_watch)});
        if (::poll(wanted, 2, static_cast<int>(patience.count())) < 0 && errno != EINTR) {
            outcome = fail(last_system_error());
        }
        if (std::string ignored; wanted[1].revents != 0) receive_some(wake_up.theirs, ignored);
        take_clients(true);
        if (has_passed(next_sweep)) {
            turn_away_long_silent();
            next_sweep = deadline_in(limits_.proof / 4);
        }
        if (has_passed(next_watch)) {
            notice_hang_ups();
            next_watch = deadline_in(hang_up_watch);
        }

        if (FileDescriptor socket = can_take ? listener_.accept() : FileDescriptor()) {
            admit(std::move(socket), wake_up);
        } else if (wanted[0].revents != 0) {
            sleep_for(50ms, stop);  // Out of descriptors, most likely: do not spin.
        }
        if (has_passed(next_keep_alive)) {
            for (Client& client : clients_) {
                client.socket.send_keep_alive();
            }
            next_keep_alive = deadline_in(limits_.keep_alive);
        }
    }
    take_clients(false);
    return outcome;
}

bool HttpServer::is_long_silent(const Client& client, Deadline now) const {
    return client.standing == Standing::Unproven && now - client.accepted_at >= limits_.proof / 4 &&
           !client.socket.has_arrivals();
}

void HttpServer::turn_away_long_silent() {
    const std::scoped_lock lock(mutex_);
    const Deadline now = std::chrono::steady_clock::now();
    size_t kept = 0;
    for (auto client = clients_.rbegin(); client != clients_.rend(); ++client) {
        if (is_long_silent(*client, now) && ++kept > limits_.unproven_connections) client->turn_away();
    }
}

void HttpServer::notice_hang_ups() {
    const std::scoped_lock lock(mutex_);
    for (Client& client : clients_) {
        if (client.standing == Standing::Busy && client.socket.has_hung_up()) client.left.request_stop();
    }
}

bool HttpServer::has_unproven_room() const {
    const auto is_unproven = [](const Client& client) { return client.standing == Standing::Unproven; };
    const size_t most = limits_.connections + limits_.unproven_connections;
    return std::ranges::count_if(clients_, is_unproven) < static_cast<ptrdiff_t>(most);
}

HttpServer::Clients::iterator HttpServer::find_long_silent() {
    const Deadline now = std::chrono::steady_clock::now();
    return std::ranges::find_if(clients_, [&](const Client& client) { return is_long_silent(client, now); });
}

bool HttpServer::can_take_another() {
    const std::scoped_lock lock(mutex_);
    const auto is_refused = [](const Client& client) { return client.standing == Standing::Refused; };
    return has_unproven_room() || find_long_silent() != clients_.end() ||
           std::ranges::count_if(clients_, is_refused) < static_cast<ptrdiff_t>(limits_.unproven_connections);
}

void HttpServer::admit(FileDescriptor socket, const Channel& wake_up) {
    const std::scoped_lock lock(mutex_);
    if (!has_unproven_room()) {
        const auto silent = find_long_silent();
        if (silent == clients_.end()) return refuse(std::move(socket), wake_up);
        silent->turn_away();
    }
    Client& client = clients_.emplace_back(*this, std::move(socket));
    client.thread = std::jthread([this, &client, &wake_up] {
        serve_requests(client.socket, limits_, handler_, client);
        client.is_done = true;
        send_some(wake_up.ours, ".");
    });
}

void HttpServer::refuse(FileDescriptor socket, const Channel& wake_up) {
    Client& client = clients_.emplace_back(*this, std::move(socket));
    client.standing = Standing::Refused;
    client.thread = std::jthread([&client, &wake_up] {
        turn_away(client.socket, too_many_connections);
        client.socket.close_gently();
        client.is_done = true;
        send_some(wake_up.ours, ".");
    });
}

bool HttpServer::prove(Client& client) {
    const std::scoped_lock lock(mutex_);
    if (client.standing != Standing::Unproven && client.standing != Standing::Checked)
        return client.is_proven();
    if (std::ranges::count_if(clients_, &Client::is_proven) >= static_cast<ptrdiff_t>(limits_.connections)) {
        // One that has just answered is likely to be reused at once.
        const Deadline idle_before = std::chrono::steady_clock::now() - limits_.grace;
        Client* longest_idle = nullptr;
        for (Client& other : clients_) {
            if (other.standing == Standing::Idle && other.idle_since <= idle_before &&
                (longest_idle == nullptr || other.idle_since < longest_idle->idle_since)) {
                longest_idle = &other;
            }
        }
        if (longest_idle == nullptr) return false;
        longest_idle->close();
    }
    client.standing = Standing::Busy;
    return true;
}

HttpServer::Clients HttpServer::take_clients(bool only_done) {
    // Their threads are joined outside the lock, which they may still be waiting for.
    Clients taken;
    {
        const std::scoped_lock lock(mutex_);
        for (auto client = clients_.begin(); client != clients_.end();) {
            const auto next = std::next(client);
            if (!only_done || client->is_done) taken.splice(taken.end(), clients_, client);
            client = next;
        }
    }
    return taken;
}

}  // namespace korvalune::mcp
