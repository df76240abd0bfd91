/*
 * Serves SOCKS5 on a loopback port and joins each accepted client to the target it names, once
 * that target has been checked. One thread accepts, and each client gets a thread that runs serve:
 * admit reads the request, checks it and connects, then relay copies bytes both ways. The threads
 * share the map of failures, guarded by the mutex, which a page reads afterwards to learn why a
 * load failed. They also share the wake channel and the stop source; both polls here include the
 * channel, so the one byte written on destruction ends them.
 */
#include "browser/guarded_proxy.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <span>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include "base/text.h"
#include "net/guard.h"
#include "net/url.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;

/// For the request, the look-up and the connection together.
constexpr auto admission_limit = 15s;

constexpr char socks_version = 5;
constexpr char no_authentication = 0;
constexpr char connect_command = 1;

// Unscoped, so that the values convert to char and can be put into a message or compared with a
// received byte directly.
enum AddressType : char { ipv4 = 1, name = 3, ipv6 = 4 };

enum Reply : char {
    succeeded = 0,
    general_failure = 1,
    not_allowed = 2,
    host_unreachable = 4,
    connection_refused = 5,
    command_not_supported = 7,
    address_type_not_supported = 8,
};

/// The bound address that a reply names does not matter to Chrome.
std::string reply(Reply code) {
    // Ten bytes: version, code, a reserved zero and the address type, then four bytes of address
    // and two of port. For not_allowed that is 5, 2, 0, 1 and six zeros. The six belongs to ipv4;
    // another address type here would need another length.
    return std::string{socks_version, code, 0, ipv4} + std::string(6, '\0');
}

// Gives note_failure and failure_for the same key for one target, though one has the host from a
// SOCKS request and the other from a URL. "Example.COM" with port 443 becomes "example.com:443",
// and "[::1]" with port 80 becomes "::1:80".
std::string key_of(std::string_view host, uint16_t port) {
    if (host.size() > 1 && host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    const std::optional<IpAddress> address = IpAddress::parse(host);
    return fmt::format("{}:{}", address ? address->text() : to_ascii_lower(host), port);
}

/// What may stand between "http://" and ":port" without being read as something else.
bool is_plain_host(std::string_view host) {
    const auto is_name_character = [](char c) {
        return is_ascii_letter_or_digit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    };
    // A host such as "a@b" would turn the URL into one for b, so anything but name characters is
    // turned away. An IPv6 address has colons and passes by the second test; an empty name fails.
    return !host.empty() && (std::ranges::all_of(host, is_name_character) || IpAddress::parse(host));
}

std::string as_url(const std::string& host, uint16_t port) {
    if (host.find(':') == host.npos) return fmt::format("http://{}:{}/", host, port);
    return fmt::format("http://[{}]:{}/", host, port);
}

// Takes the raw address in network byte order, 4 or 16 bytes as read_request has read it. The
// buffer is large enough for the longest text of either kind.
std::string text_of_address(const std::string& bytes) {
    char text[INET6_ADDRSTRLEN] = "";
    ::inet_ntop(bytes.size() == 4 ? AF_INET : AF_INET6, bytes.data(), text, sizeof text);
    return text;
}

}  // namespace

Result<std::shared_ptr<GuardedProxy>> GuardedProxy::start(Reach reach) {
    FileDescriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // Port 0 lets the system pick a free one; getsockname below overwrites this structure with the
    // port it chose.
    sockaddr_in local{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* const generic = reinterpret_cast<sockaddr*>(&local);
    socklen_t size = sizeof local;
    if (!listener || ::bind(listener.get(), generic, size) != 0 || ::listen(listener.get(), SOMAXCONN) != 0 ||
        ::getsockname(listener.get(), generic, &size) != 0) {
        return fail("the browser's proxy cannot listen: {}", last_system_error());
    }
    Channel wake = TRY(Channel::open());
    // The constructor is private, which std::make_shared could not call.
    return std::shared_ptr<GuardedProxy>(
        new GuardedProxy(reach, std::move(listener), ntohs(local.sin_port), std::move(wake)));
}

GuardedProxy::GuardedProxy(Reach reach, FileDescriptor listener, uint16_t port, Channel wake)
    : reach_(reach), listener_(std::move(listener)), port_(port), wake_(std::move(wake)) {
    // Started in the body, when the other members are ready for the thread to use.
    acceptor_ = std::jthread([this] { accept_connections(); });
}

// The byte ends the polls; the stop source reaches what is given its token instead, the target
// check and the pause after a failed accept. Members are then destroyed in reverse order, so
// acceptor_, declared last, is joined first, while the mutex, the channel and the list that its
// thread and the connections use still exist. Keep it last.
GuardedProxy::~GuardedProxy() {
    stopping_.request_stop();
    std::ignore = send_some(wake_.ours, "!");
}

std::string GuardedProxy::address() const {
    return fmt::format("socks5://127.0.0.1:{}", port_);
}

std::optional<GuardedProxy::Failure> GuardedProxy::failure_for(std::string_view url) const {
    const Result<Url> parsed = Url::parse(url);
    if (!parsed || !parsed->is_http()) return std::nullopt;
    const std::scoped_lock lock(mutex_);
    const auto found = failures_.find(key_of(parsed->host(), parsed->port_or_default()));
    if (found == failures_.end()) return std::nullopt;
    return found->second;
}

void GuardedProxy::forget_failures() {
    const std::scoped_lock lock(mutex_);
    failures_.clear();
}

// A newer failure replaces the older one for the same host and port. A later success removes
// nothing; entries stay until forget_failures.
void GuardedProxy::note_failure(const std::string& host, uint16_t port, Failure failure) {
    const std::scoped_lock lock(mutex_);
    failures_.insert_or_assign(key_of(host, port), std::move(failure));
}

void GuardedProxy::accept_connections() {
    while (wait_for(listener_, POLLIN, Deadline::max())) {
        FileDescriptor client(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!client) {
            // Out of descriptors, say: the connection waits in the queue.
            sleep_for(10ms, stopping_.get_token());
            continue;
        }
        // Destroying a connection joins its thread, so only those that have finished serving are
        // removed here, and accepting is not held up. This happens when a new client arrives, so
        // ended ones may stay listed until then.
        connections_.remove_if([](const Connection& connection) { return connection.has_ended.load(); });
        // The thread keeps a reference to this element, which a list leaves in place when others
        // are added or removed. A vector would move it.
        Connection& connection = connections_.emplace_back();
        connection.thread = std::jthread([this, &connection, client = std::move(client)] {
            serve(client);
            connection.has_ended = true;
        });
    }
    // Joins the threads that are left. Their own waits end by the same wake byte that ended the
    // loop.
    connections_.clear();
}

void GuardedProxy::serve(const FileDescriptor& client) {
    // The limit covers admission only. The relay has none, so a quiet connection stays open until
    // its ends close it or the proxy stops.
    if (const FileDescriptor target = admit(client, deadline_in(admission_limit))) relay(client, target);
}

std::optional<GuardedProxy::Request> GuardedProxy::read_request(const FileDescriptor& client,
                                                                Deadline deadline) const {
    // The greeting: version, number of methods, methods.
    std::string greeting;
    // The bytes are appended, so the greeting ends up whole, such as 5, 1, 0 for one method. The
    // count is read as unsigned, since a char above 127 could be negative and become a huge size.
    if (!read_exactly(client, 2, greeting, deadline) || greeting[0] != socks_version ||
        !read_exactly(client, static_cast<unsigned char>(greeting[1]), greeting, deadline)) {
        return std::nullopt;
    }
    // The search starts behind the version and the count, as a count of 0 would otherwise pass for
    // the method 0.
    const bool is_acceptable = greeting.find(no_authentication, 2) != greeting.npos;
    // 0xFF tells the client that none of its methods will do; it is sent before the connection is
    // given up.
    const std::string method{socks_version, is_acceptable ? no_authentication : '\xff'};
    if (!write_all(client, method, deadline) || !is_acceptable) return std::nullopt;

    // The request: version, command, reserved, address type, address, port.
    std::string head;
    if (!read_exactly(client, 4, head, deadline) || head[0] != socks_version) return std::nullopt;
    Request request;
    if (head[3] == name) {
        std::string length;
        // A length of 0 reads nothing and succeeds; admit then refuses the empty host.
        if (!read_exactly(client, 1, length, deadline) ||
            !read_exactly(client, static_cast<unsigned char>(length[0]), request.host, deadline)) {
            return std::nullopt;
        }
    } else if (head[3] == ipv4 || head[3] == ipv6) {
        if (!read_exactly(client, head[3] == ipv4 ? 4 : 16, request.host, deadline)) return std::nullopt;
        request.host = text_of_address(request.host);
    } else {
        // Without a known type the length of the address is unknown, so the rest of the request
        // cannot be read.
        write_all(client, reply(address_type_not_supported), deadline);
        return std::nullopt;
    }
    std::string port;
    if (!read_exactly(client, 2, port, deadline)) return std::nullopt;
    // High byte first: 0x01 and 0xBB give 1 * 256 + 187 = 443. The casts keep a byte such as 0xBB
    // from being extended with sign bits that would spoil the high half.
    request.port =
        static_cast<uint16_t>(static_cast<unsigned char>(port[0]) << 8 | static_cast<unsigned char>(port[1]));
    if (head[1] != connect_command) {
        write_all(client, reply(command_not_supported), deadline);
        return std::nullopt;
    }
    return request;
}

FileDescriptor GuardedProxy::admit(const FileDescriptor& client, Deadline deadline) {
    const std::optional<Request> request = read_request(client, deadline);
    if (!request) return FileDescriptor();
    // The failure is noted before the client is answered, so that its reason is already there when
    // the browser reports the failed load and the page asks for it. The empty descriptor makes
    // serve skip the relay.
    const auto refuse = [&](Reply code, Failure failure) {
        note_failure(request->host, request->port, std::move(failure));
        write_all(client, reply(code), deadline);
        return FileDescriptor();
    };
    if (reach_ == Reach::Nothing) return refuse(not_allowed, {true, "this page may not use the network"});
    if (!is_plain_host(request->host)) return refuse(general_failure, {false, "not a host name"});

    // The connection below goes to the addresses that this check returns, not to the name, since a
    // second look-up could give others.
    const auto checked = check_target(as_url(request->host, request->port), deadline, stopping_.get_token());
    if (!checked) {
        // Kept with the failure, because Page::navigate reports a refusal as Blocked and other
        // failures as Refused.
        const bool is_refusal = checked.error().kind == TargetError::Kind::Blocked;
        return refuse(is_refusal ? not_allowed : host_unreachable, {is_refusal, checked.error().message});
    }
    Result<FileDescriptor> target = connect_checked(checked->addresses, request->port, deadline);
    if (!target) return refuse(connection_refused, {false, target.error()});
    // Sent only once the target is connected, as the client takes it as leave to send its own
    // data.
    if (!write_all(client, reply(succeeded), deadline)) return FileDescriptor();
    return std::move(*target);
}

Result<FileDescriptor> GuardedProxy::connect_checked(const std::vector<IpAddress>& addresses, uint16_t port,
                                                     Deadline deadline) const {
    // Addresses are tried in order under one shared deadline, and the first that connects is used.
    // If none does, the caller gets the message of the last one tried, or this text for an empty
    // list.
    std::string failure = "no address";
    for (const IpAddress& address : addresses) {
        sockaddr_in6 v6{.sin6_family = AF_INET6, .sin6_port = htons(port)};
        sockaddr_in v4{.sin_family = AF_INET, .sin_port = htons(port)};
        const bool is_v6 = address.is_v6();
        ::inet_pton(is_v6 ? AF_INET6 : AF_INET, address.text().c_str(),
                    is_v6 ? static_cast<void*>(&v6.sin6_addr) : static_cast<void*>(&v4.sin_addr));
        const auto* const generic =
            is_v6 ? reinterpret_cast<const sockaddr*>(&v6) : reinterpret_cast<const sockaddr*>(&v4);
        const socklen_t size = is_v6 ? sizeof v6 : sizeof v4;

        FileDescriptor target(
            ::socket(is_v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        int error = 0;
        socklen_t error_size = sizeof error;
        if (!target) return fail("cannot open a socket: {}", last_system_error());
        // On a non-blocking socket connect usually returns at once with EINPROGRESS. The socket
        // turns ready when the attempt has ended either way, and SO_ERROR then tells success (0)
        // from failure.
        if (::connect(target.get(), generic, size) != 0 && errno != EINPROGRESS) {
            error = errno;
        } else if (!wait_for(target, POLLOUT, deadline)) {
            error = ETIMEDOUT;
        } else {
            ::getsockopt(target.get(), SOL_SOCKET, SO_ERROR, &error, &error_size);
        }
        if (error == 0) {
            // Sends small pieces at once instead of holding them back to be merged, which would
            // delay what passes through.
            const int on = 1;
            ::setsockopt(target.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return target;
        }
        failure = fmt::format("could not connect to {} port {}: {}", address.text(), port,
                              std::generic_category().message(error));
    }
    return fail(failure);
}

// Each direction holds one buffer and either fills or empties it: nothing more is read until the
// last piece has been sent. A slow receiver thus slows its sender, and memory does not pile up.
void GuardedProxy::relay(const FileDescriptor& client, const FileDescriptor& target) const {
    struct Flow {
        const FileDescriptor& from;
        const FileDescriptor& to;
        std::string pending;
        bool is_open = true;
    };
    Flow flows[] = {{client, target}, {target, client}};
    const auto slot_of = [&](const FileDescriptor& socket) { return &socket == &client ? 0 : 1; };

    while (
        std::ranges::any_of(flows, [](const Flow& flow) { return flow.is_open || !flow.pending.empty(); })) {
        pollfd wanted[] = {{client.get(), 0, 0}, {target.get(), 0, 0}, {wake_.theirs.get(), POLLIN, 0}};
        for (const Flow& flow : flows) {
            if (!flow.pending.empty()) {
                wanted[slot_of(flow.to)].events |= POLLOUT;
            } else if (flow.is_open) {
                wanted[slot_of(flow.from)].events |= POLLIN;
            }
        }
        // A socket that hung up would be reported again and again while nothing is wanted of it.
        for (pollfd& slot : std::span(wanted, 2)) {
            // poll skips a negative descriptor and reports nothing for it, so the tests of revents
            // below stay false.
            if (slot.events == 0) slot.fd = -1;
        }
        // After an interruption revents are zero, so the pass below does nothing and the loop
        // polls again.
        if (::poll(wanted, std::size(wanted), -1) < 0 && errno != EINTR) return;
        if (wanted[2].revents != 0) return;

        for (Flow& flow : flows) {
            if (!flow.pending.empty()) {
                if (wanted[slot_of(flow.to)].revents == 0) continue;
                const std::optional<size_t> sent = send_some(flow.to, flow.pending);
                if (!sent) return;
                // A send may take only part; the rest waits for the next time the socket is
                // writable.
                flow.pending.erase(0, *sent);
            } else if (flow.is_open && wanted[slot_of(flow.from)].revents != 0) {
                flow.is_open = receive_some(flow.from, flow.pending);
            } else {
                continue;
            }
            // Passes the end of one direction on while the other may still carry data, as when a
            // client finishes its request and waits for the answer. It must wait until pending is
            // empty, or the last bytes would be cut off. The continue above keeps it from being
            // repeated for a finished flow.
            if (!flow.is_open && flow.pending.empty()) ::shutdown(flow.to.get(), SHUT_WR);
        }
    }
}

bool GuardedProxy::wait_for(const FileDescriptor& socket, short events, Deadline deadline) const {
    while (!stopping_.stop_requested() && !has_passed(deadline)) {
        pollfd wanted[] = {{socket.get(), events, 0}, {wake_.theirs.get(), POLLIN, 0}};
        // -1 waits without limit. A longer wait than an int can hold is cut to INT_MAX, and the
        // loop then waits again for what is left, as it does after a signal.
        const int timeout = deadline == Deadline::max()
                                ? -1
                                : static_cast<int>(std::min<int64_t>(time_left(deadline).count(), INT_MAX));
        if (::poll(wanted, std::size(wanted), timeout) < 0 && errno != EINTR) return false;
        // Tested first, so that stopping wins over a socket that is ready too.
        if (wanted[1].revents != 0) return false;
        // Errors and hang-ups count as ready as well; the caller learns of them from its next call
        // on the socket.
        if (wanted[0].revents != 0) return true;
    }
    return false;
}

bool GuardedProxy::read_exactly(const FileDescriptor& socket, size_t count, std::string& bytes,
                                Deadline deadline) const {
    // No more than was asked for: what follows the request is for the target.
    const size_t wanted = bytes.size() + count;
    // Reads first and waits only when nothing is there. An end of stream is tested before errno,
    // which recv sets only when it returns -1. On failure the bytes may hold part of what was
    // wanted.
    while (bytes.size() < wanted) {
        char chunk[256];
        const ssize_t received =
            ::recv(socket.get(), chunk, std::min(sizeof chunk, wanted - bytes.size()), 0);
        if (received > 0) {
            bytes.append(chunk, static_cast<size_t>(received));
        } else if (received == 0 || (errno != EAGAIN && errno != EINTR) ||
                   !wait_for(socket, POLLIN, deadline)) {
            return false;
        }
    }
    return true;
}

bool GuardedProxy::write_all(const FileDescriptor& socket, std::string_view bytes, Deadline deadline) const {
    while (!bytes.empty()) {
        const std::optional<size_t> sent = send_some(socket, bytes);
        if (!sent) return false;
        bytes.remove_prefix(*sent);
        // Waits only for a remainder: if 4 bytes of a 10-byte reply were taken, the other 6 follow
        // once the socket is writable again.
        if (!bytes.empty() && !wait_for(socket, POLLOUT, deadline)) return false;
    }
    return true;
}

}  // namespace korvalune
