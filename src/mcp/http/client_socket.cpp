/*
 * Sends and receives on a client's socket within deadlines, while keep-alives may come from
 * another thread. The sends share a lock, an opening and a filler: defer stores both, and
 * whichever send or keep-alive comes next carries the opening, once. A plain send ends the
 * keep-alives.
 */
#include "mcp/http/client_socket.h"

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>

#include "base/child_process.h"

namespace korvalune::mcp {

using namespace std::chrono_literals;

ClientSocket::Arrival ClientSocket::receive(std::string& bytes, Deadline deadline) {
    if (!wait_until_ready(POLLIN, deadline)) return Arrival::Nothing;
    return receive_some(socket_, bytes) ? Arrival::Bytes : Arrival::Closed;
}

void ClientSocket::send(std::string_view bytes) {
    const std::scoped_lock lock(send_mutex_);
    // Cleared under the lock, so no filler can follow these bytes until defer sets a new one.
    filler_.clear();
    send_locked(bytes);
}

void ClientSocket::send_between_keep_alives(std::string_view bytes) {
    const std::scoped_lock lock(send_mutex_);
    send_locked(bytes);
}

bool ClientSocket::has_arrivals() const {
    pollfd wanted{socket_.get(), POLLIN, 0};
    return ::poll(&wanted, 1, 0) > 0;
}

bool ClientSocket::has_hung_up() const {
    if (!has_arrivals()) return false;
    char byte = 0;
    // Peeking leaves the byte for receive. A count of 0 means that the client closed its side; an
    // empty or interrupted read does not.
    const ssize_t count = ::recv(socket_.get(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void ClientSocket::send_locked(std::string_view bytes) {
    const std::string whole = std::exchange(opening_, {}).append(bytes);
    // One deadline covers the whole message, so a client that reads in drips cannot extend it.
    const Deadline deadline = deadline_in(send_limit_);
    for (std::string_view rest = whole; !rest.empty();) {
        const std::optional<size_t> sent = send_some(socket_, rest);
        if (!sent || (*sent < rest.size() && !wait_until_ready(POLLOUT, deadline))) return interrupt();
        rest.remove_prefix(*sent);
    }
}

void ClientSocket::defer(std::string opening, std::string filler) {
    const std::scoped_lock lock(send_mutex_);
    opening_ = std::move(opening);
    filler_ = std::move(filler);
}

void ClientSocket::send_keep_alive() {
    // Skipped while another send holds the lock, so the caller never waits here.
    const std::unique_lock lock(send_mutex_, std::try_to_lock);
    if (!lock || filler_.empty()) return;
    const std::string whole = std::exchange(opening_, {}) + filler_;
    // A filler sent in part would garble whatever follows, so the connection ends instead.
    if (send_some(socket_, whole) != whole.size()) interrupt();
}

void ClientSocket::end_with(std::string_view bytes) {
    const std::scoped_lock lock(send_mutex_);
    send_some(socket_, bytes);
    ::shutdown(socket_.get(), SHUT_WR);
}

// Reads on for up to a second, because closing a socket with unread input can reset the connection
// and lose the answer on its way.
void ClientSocket::close_gently() {
    ::shutdown(socket_.get(), SHUT_WR);
    const Deadline deadline = deadline_in(1s);
    for (std::string discarded; receive(discarded, deadline) == Arrival::Bytes;) {
        discarded.clear();
    }
}

void ClientSocket::interrupt() {
    ::shutdown(socket_.get(), SHUT_RDWR);
}

bool ClientSocket::wait_until_ready(short events, Deadline deadline) {
    pollfd wanted{socket_.get(), events, 0};
    while (!has_passed(deadline)) {
        // An interrupted poll goes round again with the time that is left. A hang-up also counts
        // as ready, and the next read or write then finds it.
        if (::poll(&wanted, 1, static_cast<int>(time_left(deadline).count())) > 0) return true;
    }
    return false;
}

}  // namespace korvalune::mcp
