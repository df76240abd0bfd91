/*
 * Decides whether a URL leads to a public host, so that fetches do not reach this machine or its
 * private network. `check_target` judges a URL and returns it with the addresses that were judged;
 * the functions for a final URL split the work into a verdict without DNS and a lookup that
 * completes it. Both ways end in `standing_of`, the single place where an address is judged.
 * Lookups run on a thread of their own and are bounded by a deadline and a stop token.
 */
#include "net/guard.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <ifaddrs.h>
#include <netdb.h>

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"

namespace korvalune {
namespace {

using Kind = TargetError::Kind;
using Addresses = Result<std::vector<IpAddress>, TargetError>;

// Applies where the caller passes no deadline, in `final_url_host_is_private_or_local_resolved`.
constexpr std::chrono::seconds final_url_lookup_limit(30);

// The result fits any `Result` whose error is a `TargetError`, so the same call serves lookups and
// `check_target`.
template <class... Args>
auto refuse(Kind kind, fmt::format_string<Args...> pattern, Args&&... args) {
    return fail_with(TargetError{kind, fmt::format(pattern, std::forward<Args>(args)...)});
}

// Written as a JSON string, so a quote inside the text comes out escaped and cannot seem to end
// it.
std::string in_quotes(std::string_view text) {
    return Json(text).dump();
}

/// The numeric form of a socket address, if it is one of IPv4 or IPv6.
std::optional<IpAddress> address_of(const sockaddr* socket_address) {
    // `getifaddrs` lists interfaces that have no address with a null pointer.
    if (socket_address == nullptr) return std::nullopt;
    const socklen_t size = socket_address->sa_family == AF_INET    ? sizeof(sockaddr_in)
                           : socket_address->sa_family == AF_INET6 ? sizeof(sockaddr_in6)
                                                                   : 0;
    char text[NI_MAXHOST] = "";
    // A size of 0 marks another address family, such as a link-layer entry. `NI_NUMERICHOST` asks
    // for the digits, which keeps this from becoming a reverse DNS lookup.
    if (size == 0 || ::getnameinfo(socket_address, size, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0)
        return std::nullopt;
    const std::string_view scoped = text;
    // Drops the scope of a link-local address: "fe80::1%eth0" becomes "fe80::1". Without a "%",
    // `find` gives `npos` and the whole text stays.
    return IpAddress::parse(scoped.substr(0, scoped.find('%')));
}

/// The addresses of this machine's interfaces, read anew for each check, as interfaces come and go. A service
/// that listens on all of them is reached through any.
std::vector<IpAddress> own_addresses() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return {};
    const std::unique_ptr<ifaddrs, decltype(&::freeifaddrs)> owner(interfaces, ::freeifaddrs);
    std::vector<IpAddress> addresses;
    for (const ifaddrs* each = interfaces; each != nullptr; each = each->ifa_next) {
        if (const std::optional<IpAddress> address = address_of(each->ifa_addr))
            addresses.push_back(*address);
    }
    return addresses;
}

// `prefix_bits` counts in the family of `start`: up to 32 for IPv4, up to 128 for IPv6.
struct Network {
    IpAddress start;
    int prefix_bits;
};

/// Own addresses that the tests' stand-in websites take, which are let through as if they were another
/// machine's: "203.0.113.10" or "203.0.113.0/24", divided by commas. Named by the environment when the
/// program starts, and by nothing else. The reserved ranges stay refused whatever it names.
const std::vector<Network> test_sites = [] {
    std::vector<Network> networks;
    const char* named = std::getenv("KORVALUNE_TEST_SITE_ADDRESSES");
    for (const std::string_view entry : split(named == nullptr ? "" : named, ",")) {
        const std::vector<std::string_view> parts = split(trim(entry), "/");
        const std::optional<IpAddress> start = IpAddress::parse(parts[0]);
        if (!start) continue;
        const int most_bits = start->is_v6() ? 128 : 32;
        const int bits = parts.size() == 2 ? parse_number<int>(parts[1]).value_or(most_bits) : most_bits;
        // A network spelt in IPv6 that carries IPv4 addresses is the IPv4 network that its last bits name.
        const int dropped = start->is_v6() && !start->canonical().is_v6() ? 96 : 0;
        networks.push_back({start->canonical(), std::clamp(bits, dropped, most_bits) - dropped});
    }
    return networks;
}();

enum class Standing { Public, Reserved, Own };

/// The one judgement of an address, whoever asks and however it is spelt: reserved, one of this machine's
/// own (but for the tests' stand-in websites), or public.
Standing standing_of(const IpAddress& address) {
    // The order matters: reserved ranges come before the test sites, so that naming one cannot
    // open it, and the test sites before the own addresses, which they would otherwise be refused
    // as.
    if (ip_private_or_reserved(address)) return Standing::Reserved;
    const auto is_test_site = [&](const Network& site) {
        return address.is_within(site.start, site.prefix_bits);
    };
    if (std::ranges::any_of(test_sites, is_test_site)) return Standing::Public;
    const std::vector<IpAddress> own = own_addresses();
    return std::ranges::find(own, address) != own.end() ? Standing::Own : Standing::Public;
}

// The dot in each suffix keeps whole labels apart: "app.localhost" is local, "mylocalhost" is not.
bool is_local_name(std::string_view host) {
    return host == "localhost" || host.ends_with(".localhost") || host.ends_with(".local");
}

Addresses ask_system_resolver(const std::string& host) {
    addrinfo hints{};
    // Without a socket type the resolver may list an address once for each type. The family stays
    // unspecified, so both IPv4 and IPv6 are asked for.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answers = nullptr;
    if (const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &answers); code != 0) {
        return refuse(Kind::LookupFailed, "DNS lookup for {} failed: {}", host, ::gai_strerror(code));
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(answers, ::freeaddrinfo);
    std::vector<IpAddress> addresses;
    for (const addrinfo* answer = answers; answer != nullptr; answer = answer->ai_next) {
        if (const std::optional<IpAddress> address = address_of(answer->ai_addr))
            addresses.push_back(*address);
    }
    return addresses;
}

/// The system's resolver cannot be interrupted, so it gets a thread that may be left behind.
Addresses look_up(const std::string& host, Deadline deadline, const std::stop_token& stop) {
    struct Lookup {
        std::mutex mutex;
        std::condition_variable_any finished;
        std::optional<Addresses> answer;
    };
    // Owned by both sides, because the thread may outlive this call. It must not refer to locals
    // or parameters here, which is why `host` is captured as a copy.
    const auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        // Runs before the lock is taken; a waiter has to regain the mutex to return, so a lookup
        // that held it would defeat the deadline.
        Addresses answer = ask_system_resolver(host);
        const std::scoped_lock lock(lookup->mutex);
        lookup->answer = std::move(answer);
        lookup->finished.notify_one();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    // The predicate also covers an answer that came before the wait began. A requested stop ends
    // the wait as well, and is reported as `LookupTimedOut` too.
    if (!lookup->finished.wait_until(lock, stop, deadline, [&] { return lookup->answer.has_value(); })) {
        return refuse(Kind::LookupTimedOut, "DNS lookup for {} exceeded the remaining fetch budget", host);
    }
    return *lookup->answer;
}

Addresses look_up_public(const std::string& host, Deadline deadline, const std::stop_token& stop) {
    std::vector<IpAddress> addresses = TRY(look_up(host, deadline, stop));
    for (const IpAddress& address : addresses) {
        switch (standing_of(address)) {
            case Standing::Reserved:
                return refuse(Kind::Blocked, "{} resolves to private/reserved address {}", host,
                              address.text());
            case Standing::Own:
                return refuse(Kind::Blocked, "{} resolves to this machine's own address {}", host,
                              address.text());
            case Standing::Public:
                break;
        }
    }
    // A lookup can succeed without a usable address, and the loop above finds nothing to refuse in
    // an empty list.
    if (addresses.empty()) return refuse(Kind::LookupFailed, "host {} did not resolve", host);
    return addresses;
}

}  // namespace

// Checks that need no network come first. A caller should connect to the returned addresses,
// because resolving the name again may give others that were never judged.
Result<CheckedTarget, TargetError> check_target(std::string_view text, Deadline deadline,
                                                const std::stop_token& stop) {
    const Result<Url> url = Url::parse(text);
    if (!url) {
        return refuse(Kind::InvalidInput, "not a valid URL ({}): {}", in_quotes(without_password(text)),
                      url.error());
    }
    if (!url->is_http()) {
        return refuse(Kind::InvalidInput, "scheme must be http or https, got {}", in_quotes(url->scheme()));
    }
    // Not sent anywhere: a stranger's user name and password are no part of a public address.
    if (url->has_userinfo()) return refuse(Kind::InvalidInput, "userinfo in URL is not allowed");
    if (is_local_name(url->host())) {
        return refuse(Kind::Blocked, "local hostname {} is not allowed", in_quotes(url->host()));
    }
    const std::optional<IpAddress> literal = url->ip_address();
    // A host name passes as public for now; its addresses are judged after the lookup.
    switch (literal ? standing_of(*literal) : Standing::Public) {
        case Standing::Reserved:
            return refuse(Kind::Blocked, "refusing private/reserved IP literal {}", literal->text());
        case Standing::Own:
            return refuse(Kind::Blocked, "refusing this machine's own address {}", literal->text());
        case Standing::Public:
            break;
    }
    // Holds for literal addresses too, although they need no lookup.
    if (has_passed(deadline)) return refuse(Kind::LookupFailed, "fetch budget exhausted");
    if (literal) return CheckedTarget{*url, {*literal}};
    std::vector<IpAddress> addresses = TRY(look_up_public(url->host(), deadline, stop));
    return CheckedTarget{*url, std::move(addresses)};
}

// Does no DNS lookup, so a name yields `NeedsLookup`, which is not yet an approval.
HostVerdict final_url_host_verdict(std::string_view text) {
    const Result<Url> url = Url::parse(text);
    if (!url || !url->is_http()) return host_verdict::Refused{};
    if (const std::optional<IpAddress> address = url->ip_address()) {
        if (standing_of(*address) != Standing::Public) return host_verdict::Refused{};
        return host_verdict::PublicIp{*address};
    }
    std::string host = url->host();
    // "localhost." names the same host as "localhost", and the suffix tests would miss it with the
    // dot.
    if (host.ends_with('.')) host.pop_back();
    if (is_local_name(host) || host.ends_with(".internal")) return host_verdict::Refused{};
    return host_verdict::NeedsLookup{host, url->port_or_default()};
}

// No value covers a refused URL as well as a lookup that failed or timed out; the reason is
// dropped.
std::optional<std::vector<IpAddress>> public_addresses_of(std::string_view url, Deadline deadline,
                                                          const std::stop_token& stop) {
    const HostVerdict verdict = final_url_host_verdict(url);
    if (const auto* literal = std::get_if<host_verdict::PublicIp>(&verdict))
        return std::vector{literal->address};
    if (const auto* name = std::get_if<host_verdict::NeedsLookup>(&verdict)) {
        if (Addresses addresses = look_up_public(name->host, deadline, stop)) return std::move(*addresses);
    }
    return std::nullopt;
}

// Answers true whenever the host could not be shown to be public, including after a failed lookup.
// It may block the calling thread for the full limit.
bool final_url_host_is_private_or_local_resolved(std::string_view url, const std::stop_token& stop) {
    return !public_addresses_of(url, deadline_in(final_url_lookup_limit), stop);
}

}  // namespace korvalune
