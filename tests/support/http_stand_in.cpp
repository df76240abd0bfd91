/*
 * Serves HTTP/1.1 over IPv4 sockets with one accepting thread and one further thread per
 * connection. A connection carries a single request: it is read, recorded under the mutex, given
 * to the handler and answered in the way the reply's delivery asks. One stop token, that of the
 * accepting thread, reaches them all, and its callbacks shut the sockets down so that blocked
 * calls return.
 */
#include "support/http_stand_in.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include "base/deadline.h"
#include "base/numbers.h"
#include "base/text.h"

namespace korvalune::test {
namespace {

using Delivery = StandInReply::Delivery;

// A closed connection and a failed read both give false and leave the bytes as they were.
bool receive_more(const FileDescriptor& connection, std::string& bytes) {
    char buffer[16384];
    const ssize_t count = ::recv(connection.get(), buffer, sizeof buffer, 0);
    if (count > 0) bytes.append(buffer, static_cast<size_t>(count));
    return count > 0;
}

bool send_all(const FileDescriptor& connection, std::string_view bytes) {
    // MSG_NOSIGNAL turns a client that has gone into a plain failure; otherwise SIGPIPE would end
    // the whole test program.
    return ::send(connection.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) == std::ssize(bytes);
}

std::optional<StandInRequest> read_request(const FileDescriptor& connection) {
    std::string bytes;
    while (!contains(bytes, "\r\n\r\n")) {
        // A TLS greeting starts with another byte, and would be waited on for ever.
        if (!receive_more(connection, bytes) || !is_ascii_letter(bytes[0])) return std::nullopt;
    }
    const size_t head_size = bytes.find("\r\n\r\n");
    const auto lines = split(std::string_view(bytes).substr(0, head_size), "\r\n");
    const auto words = split(lines[0], " ");
    if (words.size() != 3) return std::nullopt;

    // One read may bring the head and the start of the body together, so whatever follows the four
    // bytes of the blank line is already body.
    StandInRequest request{std::string(words[0]), std::string(words[1]), {}, bytes.substr(head_size + 4)};
    for (size_t index = 1; index < lines.size(); ++index) {
        const size_t colon = lines[index].find(':');
        request.headers.emplace_back(lines[index].substr(0, colon), trim(lines[index].substr(colon + 1)));
    }
    // A missing or unreadable length counts as 0, and the loop below then reads nothing more.
    const size_t length = parse_number<size_t>(request.header("Content-Length")).value_or(0);
    while (request.body.size() < length) {
        if (!receive_more(connection, request.body)) return std::nullopt;
    }
    return request;
}

std::string head_of(const StandInReply& reply) {
    std::string head =
        fmt::format("HTTP/1.1 {} {}\r\nConnection: close\r\n", reply.status, reason_phrase(reply.status));
    for (const auto& [name, value] : reply.headers) {
        head += fmt::format("{}: {}\r\n", name, value);
    }
    // Without a length, a client can tell the end of the body only by the connection closing. That
    // keeps it waiting on a stalled body and reading an endless one.
    if (reply.delivery == Delivery::Whole) head += fmt::format("Content-Length: {}\r\n", reply.body.size());
    return head + "\r\n";
}

void deliver(const StandInReply& reply, const FileDescriptor& connection) {
    if (reply.delivery == Delivery::HangUp) return;
    if (reply.delivery != Delivery::Silence) send_all(connection, head_of(reply) + reply.body);
    if (reply.delivery == Delivery::Whole) return;
    std::string ignored;
    // Endless sends until the client leaves or a stop shuts the socket down. Silence and
    // StallInBody block in a read instead, dropping whatever arrives, until one of the same two
    // things happens.
    while (reply.delivery == Delivery::Endless ? send_all(connection, reply.body)
                                               : receive_more(connection, ignored)) {
    }
}

}  // namespace

StandInReply StandInReply::html(std::string body) {
    return {200, std::move(body), {{"Content-Type", "text/html; charset=utf-8"}}};
}

StandInReply StandInReply::json(std::string body) {
    return {200, std::move(body), {{"Content-Type", "application/json"}}};
}

StandInReply StandInReply::redirect(std::string location, int status) {
    return {status, "", {{"Location", std::move(location)}}};
}

HttpStandIn::HttpStandIn(Handler handler, std::string address, uint16_t port)
    : handler_(std::move(handler)),
      address_(std::move(address)),
      listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in local{.sin_family = AF_INET, .sin_port = htons(port)};
    socklen_t size = sizeof local;
    const int on = 1;
    ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // getsockname comes last because it overwrites the address with the one really bound, which is
    // where the number for port 0 comes from.
    if (::inet_pton(AF_INET, address_.c_str(), &local.sin_addr) != 1 ||
        ::bind(listener_.get(), reinterpret_cast<sockaddr*>(&local), size) != 0 ||
        ::listen(listener_.get(), SOMAXCONN) != 0 ||
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&local), &size) != 0) {
        throw std::runtime_error("the stand-in cannot listen: " + last_system_error());
    }
    port_ = ntohs(local.sin_port);
    // Started last, when the socket listens and the port is known. As the last member it is also
    // destroyed first, so its thread is joined while the listener, mutex and requests still exist.
    acceptor_ = std::jthread([this](const std::stop_token& stop) { accept_connections(stop); });
}

std::string HttpStandIn::url(std::string_view target) const {
    return fmt::format("http://{}:{}{}", address_, port_, target);
}

std::vector<StandInRequest> HttpStandIn::requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
}

void HttpStandIn::accept_connections(const std::stop_token& stop) {
    // A blocked accept4 does not notice a stop token; shutting the listener down makes it return.
    const std::stop_callback interrupt(stop, [this] { ::shutdown(listener_.get(), SHUT_RDWR); });
    // Leaving the function joins these threads, so the accepting thread ends after the last
    // handler has returned.
    std::vector<std::jthread> servers;
    while (!stop.stop_requested()) {
        FileDescriptor accepted(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        // A failed accept may be the shutdown or a passing error; the loop condition tells them
        // apart.
        if (!accepted) continue;
        ++connections_;
        servers.emplace_back([this, stop](FileDescriptor connection) { serve(connection, stop); },
                             std::move(accepted));
    }
}

void HttpStandIn::serve(const FileDescriptor& connection, const std::stop_token& stop) {
    const std::stop_callback interrupt(stop, [&] { ::shutdown(connection.get(), SHUT_RDWR); });
    const std::optional<StandInRequest> request = read_request(connection);
    if (!request) return;
    {
        const std::scoped_lock lock(mutex_);
        // Recorded before the handler runs, so a test can see a request whose handler still
        // blocks. The lock ends with this block, or such a handler would hold up requests() too.
        requests_.push_back(*request);
    }
    const StandInReply reply = handler_(*request);
    if (sleep_for(reply.delay, stop)) deliver(reply, connection);
}

}  // namespace korvalune::test
