#include "support/raw_connection.h"

#include <cerrno>
#include <stdexcept>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "base/child_process.h"
#include "base/text.h"

namespace korvalune::test {

RawConnection::RawConnection(uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
    if (::connect(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return;
    // A signal (a fuzzer's timer) can cut the call short while the connection goes on being made.
    if (errno == EINTR) {
        // The socket becomes writable once the attempt has ended, well or badly, and SO_ERROR then
        // tells which.
        pollfd ready{socket_.get(), POLLOUT, 0};
        while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
        }
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) return;
        errno = error;
    }
    throw std::runtime_error("cannot connect: " + last_system_error());
}

void RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::optional<size_t> sent = send_some(socket_, bytes);
        was_cut_ = was_cut_ || !sent;
        // After a failed send the rest is dropped, which ends the loop; was_cut_ keeps the fact.
        bytes.remove_prefix(sent.value_or(bytes.size()));
    }
}

void RawConnection::finish_sending() {
    ::shutdown(socket_.get(), SHUT_WR);
}

std::string RawConnection::read_until(std::string_view awaited) {
    while (!contains(received_, awaited)) {
        // Cleared so that an ECONNRESET left by an earlier call is not taken for a reset when the
        // other side closes normally.
        errno = 0;
        if (receive_some(socket_, received_)) continue;
        was_cut_ = was_cut_ || errno == ECONNRESET;
        break;
    }
    return received_;
}

}  // namespace korvalune::test
