#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "base/file_descriptor.h"
#include "net/http.h"

namespace korvalune::test {

/// An address of the tests' own network that the private-address guard admits.
inline constexpr const char* public_address = "203.0.113.10";

struct StandInRequest {
    std::string method;
    std::string target;  ///< Path and query, as sent.
    HttpHeaders headers;
    std::string body;

    std::string path() const { return target.substr(0, target.find('?')); }
    /// Empty when it was not sent.
    std::string header(std::string_view name) const { return find_header(headers, name).value_or(""); }
};

struct StandInReply {
    enum class Delivery {
        Whole,
        Endless,      ///< The body again and again.
        StallInBody,  ///< The head and the body, with more promised that never comes.
        Silence,      ///< Nothing, with the connection held open.
        HangUp,       ///< Nothing, with the connection closed.
    };

    int status = 200;
    std::string body;
    HttpHeaders headers;
    std::chrono::milliseconds delay{0};  ///< Before the head.
    Delivery delivery = Delivery::Whole;

    static StandInReply html(std::string body);
    static StandInReply json(std::string body);
    static StandInReply redirect(std::string location, int status = 302);
};

/// An HTTP server that plays a remote service. The handler runs on a thread for each request, so it may
/// block, and must guard what it shares. Destruction ends every connection and waits for the handlers.
class HttpStandIn {
public:
    using Handler = std::function<StandInReply(const StandInRequest&)>;

    /// Port 0 takes a free one.
    explicit HttpStandIn(Handler handler, std::string address = "127.0.0.1", uint16_t port = 0);

    uint16_t port() const { return port_; }
    /// "http://address:port" and the target.
    std::string url(std::string_view target = "") const;
    /// Those received so far, answered or not, in order.
    std::vector<StandInRequest> requests() const;
    /// How many connections were accepted, whether a request came over them or not.
    size_t connections() const { return connections_; }

private:
    void accept_connections(const std::stop_token& stop);
    void serve(const FileDescriptor& connection, const std::stop_token& stop);

    Handler handler_;
    std::string address_;
    uint16_t port_;
    FileDescriptor listener_;
    mutable std::mutex mutex_;
    std::vector<StandInRequest> requests_;
    std::atomic<size_t> connections_ = 0;
    std::jthread acceptor_;
};

}  // namespace korvalune::test
