#include "mcp/http/listener.h"

#include <cerrno>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace korvalune::mcp {
namespace {

/// Takes over a new socket, and switches one of its options on.
FileDescriptor adopt(int descriptor, int level, int option) {
    if (descriptor >= 0) {
        const int on = 1;
        ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
        ::fcntl(descriptor, F_SETFL, O_NONBLOCK);
        ::setsockopt(descriptor, level, option, &on, sizeof on);
    }
    return FileDescriptor(descriptor);
}

}  // namespace

Result<Listener, std::error_code> Listener::bind(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* const generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;

    // Without SO_REUSEADDR a restart would find its own port busy for a minute, and move to the next.
    FileDescriptor socket = adopt(::socket(AF_INET, SOCK_STREAM, 0), SOL_SOCKET, SO_REUSEADDR);
    if (!socket || ::bind(socket.get(), generic, size) != 0 || ::listen(socket.get(), SOMAXCONN) != 0 ||
        ::getsockname(socket.get(), generic, &size) != 0) {
        return fail_with(std::error_code(errno, std::generic_category()));
    }
    return Listener{std::move(socket), ntohs(address.sin_port)};
}

FileDescriptor Listener::accept() const {
    return adopt(::accept(socket.get(), nullptr, nullptr), IPPROTO_TCP, TCP_NODELAY);
}

}  // namespace korvalune::mcp
