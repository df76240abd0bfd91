#include "mcp/http/http_server.h"

#include <atomic>
#include <cerrno>

#include <poll.h>

#include "mcp/http/requests.h"

namespace korvalune::mcp {

using namespace std::chrono_literals;

struct HttpServer::Client {
    Client(FileDescriptor descriptor, const HttpLimits& limits)
        : socket(std::move(descriptor), limits.stall) {}
    ~Client() { socket.interrupt(); }

    ClientSocket socket;
    std::atomic<bool> is_done = false;
    std::jthread thread;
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
    for (Deadline next_keep_alive = deadline_in(limits_.keep_alive); outcome && !stop.stop_requested();) {
        pollfd wanted[] = {{listener_.socket.get(), POLLIN, 0}, {wake_up.theirs.get(), POLLIN, 0}};
        if (::poll(wanted, 2, static_cast<int>(time_left(next_keep_alive).count())) < 0 && errno != EINTR) {
            outcome = fail(last_system_error());
        }
        if (std::string ignored; wanted[1].revents != 0) receive_some(wake_up.theirs, ignored);
        clients_.remove_if([](const Client& client) { return client.is_done.load(); });

        if (FileDescriptor socket = listener_.accept()) {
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
    clients_.clear();
    return outcome;
}

void HttpServer::admit(FileDescriptor socket, const Channel& wake_up) {
    Client& client = clients_.emplace_back(std::move(socket), limits_);
    if (clients_.size() > limits_.connections) {
        turn_away(client.socket, {503, "Service Unavailable: too many connections"});
        return clients_.pop_back();
    }
    client.thread = std::jthread([this, &client, &wake_up] {
        serve_requests(client.socket, limits_, handler_);
        client.is_done = true;
        send_some(wake_up.ours, ".");
    });
}

}  // namespace korvalune::mcp
