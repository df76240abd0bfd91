#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.h"
#include "net/ip_address.h"

namespace korvalune {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// The first value under that name, in any letter case.
std::optional<std::string> find_header(const HttpHeaders& headers, std::string_view name);

/// "Not Found" for 404; empty for a status that has no standard phrase.
std::string_view reason_phrase(int status);
/// "404 Not Found".
std::string describe_status(int status);

/// Whose body is wanted. For any other answer the exchange ends after the head.
enum class ReadBody { Always, OnSuccess, Never };

struct BasicAuth {
    std::string login;
    std::string password;
};

struct HttpRequest {
    std::string url;
    /// From the look-up to the body's last byte.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    /// With this the request is a POST of "application/json"; without, a GET.
    std::optional<std::string> json_body;
    /// No user agent is sent unless it is given here.
    HttpHeaders headers;
    std::optional<BasicAuth> basic_auth;
    ReadBody read_body = ReadBody::Always;
    /// A longer body is refused, never cut.
    size_t max_body_bytes = 64 << 20;
    /// When given, the host is not looked up and only these are connected to, unless a proxy is in use.
    std::vector<IpAddress> pinned_addresses;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::string body;
    /// From the start of the request until the head had arrived.
    std::chrono::duration<double, std::milli> time_to_head{};

    bool is_success() const { return status >= 200 && status <= 299; }
    /// 301, 302, 303, 307 or 308.
    bool is_redirect() const;
    /// The Location header; none when it is missing or holds more than visible ASCII and tabs.
    std::optional<std::string> location() const;
};

struct HttpError {
    /// Connect: the look-up, the connection or the TLS handshake failed.
    enum class Kind { Connect, TimedOut, BodyTooLarge, Stopped, Other };

    Kind kind;
    std::string message;
    /// Set when the head had arrived, so that it was the body that failed.
    std::optional<int> status;
};

using HttpResult = Result<HttpResponse, HttpError>;

}  // namespace korvalune
