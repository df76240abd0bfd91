#include "support/raw_connection.h"

#include <stdexcept>

#include <netinet/in.h>
#include <sys/socket.h>

#include "base/child_process.h"
#include "base/text.h"

namespace korvalune::test {

RawConnection::RawConnection(uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
    if (::connect(socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect: " + last_system_error());
    }
}

void RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        bytes.remove_prefix(send_some(socket_, bytes).value_or(bytes.size()));
    }
}

void RawConnection::finish_sending() {
    ::shutdown(socket_.get(), SHUT_WR);
}

std::string RawConnection::read_until(std::string_view awaited) {
    while (!contains(received_, awaited) && receive_some(socket_, received_)) {
    }
    return received_;
}

}  // namespace korvalune::test
