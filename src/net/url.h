#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "net/ip_address.h"

namespace korvalune {

/// An absolute URL, read as a browser reads it: the host in lower case and ASCII, an IPv4 address in dotted
/// decimal however it was spelt, a default port dropped, backslashes as slashes, dot segments resolved.
/// Of a URL that is not http or https only the scheme is known; the rest is its `path`.
class Url {
public:
    /// The error is a short reason, such as "relative URL without a base".
    static Result<Url> parse(std::string_view text);
    /// Resolves a link or Location value against this URL.
    Result<Url> join(std::string_view reference) const;
    Result<Url> with_host(std::string_view host) const;

    /// What to request: the HTTP client cannot read another host out of it than `host`.
    std::string text() const;
    /// "scheme://host", and ":port" unless it is the default.
    std::string origin() const;

    const std::string& scheme() const { return scheme_; }
    bool is_http() const { return scheme_ == "http" || scheme_ == "https"; }
    bool has_userinfo() const { return !userinfo_.empty(); }
    /// IPv6 in brackets; a trailing dot is kept. Empty unless `is_http`.
    const std::string& host() const { return host_; }
    /// The host, when it is an address.
    std::optional<IpAddress> ip_address() const;
    /// None for the scheme's default.
    std::optional<uint16_t> port() const { return port_; }
    uint16_t port_or_default() const { return port_.value_or(scheme_ == "https" ? 443 : 80); }
    /// These three are still percent-encoded.
    const std::string& path() const { return path_; }
    const std::optional<std::string>& query() const { return query_; }

    /// The query's names and values in order, decoded as form data.
    std::vector<std::pair<std::string, std::string>> query_pairs() const;

    bool operator==(const Url&) const = default;

private:
    Url() = default;

    Result<> read_authority_and_path(const std::string& text);
    std::string scheme_and_authority() const;

    std::string scheme_;
    std::string userinfo_;
    std::string host_;
    std::optional<uint16_t> port_;
    std::string path_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

/// The text of a URL, or of what was meant as one, as it may be shown or logged: without the password of
/// its user information ("http://user:secret@host/" as "http://user@host/"). Any other text is kept.
std::string without_password(std::string_view url);

/// Escapes every byte but ASCII letters, digits and "-._~": for one path segment or one query value.
std::string percent_encode(std::string_view text);
/// A "%" that starts no escape stays. The bytes may not be valid UTF-8.
std::string percent_decode(std::string_view text);
/// Like `percent_decode`, and "+" is a space.
std::string form_decode(std::string_view text);

}  // namespace korvalune
