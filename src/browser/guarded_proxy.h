#pragma once

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "base/child_process.h"
#include "net/ip_address.h"

namespace korvalune {

/// The only way out of a confined page (`BrowserManager::new_confined_page`): a SOCKS5 proxy on loopback that
/// lets a connection through only to a host that the private-address guard admits, and then only to the
/// addresses that it checked. A refused connection is answered before anything has been sent to its target.
///
/// Why a proxy of our own. Chrome hands the proxy of a browser context every connection made in it, whatever
/// makes it: a navigation and each of its redirects, subresources, scripts' fetches and WebSockets, workers
/// and service workers, preconnects, beacons and reports. Through SOCKS5 Chrome leaves the name's look-up to
/// the proxy, so no look-up of Chrome's own can answer otherwise than the checked one. Intercepting requests
/// over DevTools would see neither sockets nor the connections of preconnects and workers, and could not pin
/// an address; fulfilling them with our own HTTP client would time that client instead of Chrome. What no
/// proxy carries, QUIC and WebRTC's UDP, the browser does not use at all.
///
/// Any program on this machine may connect to it, and gains nothing by that: it reaches only public
/// addresses. For any thread. Destruction ends every connection and waits for their threads.
class GuardedProxy {
public:
    enum class Reach {
        Public,   ///< What the private-address guard admits.
        Nothing,  ///< No connection at all.
    };

    /// Why a connection was not made.
    struct Failure {
        bool is_refusal;  ///< By the guard, as opposed to a look-up or connection that failed.
        std::string reason;
    };

    static Result<std::shared_ptr<GuardedProxy>> start(Reach reach);
    GuardedProxy(const GuardedProxy&) = delete;
    ~GuardedProxy();

    /// For Chrome's proxy settings.
    std::string address() const;

    /// Why the latest connection to that URL's host and port failed, if it did since `forget_failures`.
    std::optional<Failure> failure_for(std::string_view url) const;
    void forget_failures();

private:
    struct Connection {
        std::jthread thread;
        std::atomic<bool> has_ended = false;
    };

    struct Request {
        std::string host;
        uint16_t port = 0;
    };

    GuardedProxy(Reach reach, FileDescriptor listener, uint16_t port, Channel wake);

    void accept_connections();
    void serve(const FileDescriptor& client);
    /// The greeting and the connection that it asks for; nothing when the client broke off or asked for
    /// something else, which has been answered.
    std::optional<Request> read_request(const FileDescriptor& client, Deadline deadline) const;
    /// Connects as the client asks; nothing when that was refused or failed, which has been answered.
    FileDescriptor admit(const FileDescriptor& client, Deadline deadline);
    Result<FileDescriptor> connect_checked(const std::vector<IpAddress>& addresses, uint16_t port,
                                           Deadline deadline) const;
    void relay(const FileDescriptor& client, const FileDescriptor& target) const;

    /// Until the descriptor is ready for `events`; false at the deadline and once the proxy stops.
    bool wait_for(const FileDescriptor& socket, short events, Deadline deadline) const;
    bool read_exactly(const FileDescriptor& socket, size_t count, std::string& bytes,
                      Deadline deadline) const;
    bool write_all(const FileDescriptor& socket, std::string_view bytes, Deadline deadline) const;
    void note_failure(const std::string& host, uint16_t port, Failure failure);

    Reach reach_;
    FileDescriptor listener_;
    uint16_t port_;
    /// Written to once, on destruction, and never read: every wait then ends.
    Channel wake_;
    std::stop_source stopping_;

    mutable std::mutex mutex_;
    /// By "host:port", the host as `Url` writes it without brackets.
    std::map<std::string, Failure> failures_;

    std::list<Connection> connections_;  ///< Only for the thread that accepts them.
    std::jthread acceptor_;
};

}  // namespace korvalune
