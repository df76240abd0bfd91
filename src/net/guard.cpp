#include "net/guard.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <netdb.h>

#include "base/json.h"

namespace korvalune {
namespace {

using Kind = TargetError::Kind;
using Addresses = Result<std::vector<IpAddress>, TargetError>;

constexpr std::chrono::seconds final_url_lookup_limit(30);

template <class... Args>
auto refuse(Kind kind, fmt::format_string<Args...> pattern, Args&&... args) {
    return fail_with(TargetError{kind, fmt::format(pattern, std::forward<Args>(args)...)});
}

std::string in_quotes(std::string_view text) {
    return Json(text).dump();
}

bool is_local_name(std::string_view host) {
    return host == "localhost" || host.ends_with(".localhost") || host.ends_with(".local");
}

Addresses ask_system_resolver(const std::string& host) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answers = nullptr;
    if (const int code = ::getaddrinfo(host.c_str(), nullptr, &hints, &answers); code != 0) {
        return refuse(Kind::LookupFailed, "DNS lookup for {} failed: {}", host, ::gai_strerror(code));
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(answers, ::freeaddrinfo);
    std::vector<IpAddress> addresses;
    for (const addrinfo* answer = answers; answer != nullptr; answer = answer->ai_next) {
        char text[NI_MAXHOST] = "";
        ::getnameinfo(answer->ai_addr, answer->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
        const std::string_view scoped = text;
        if (const auto address = IpAddress::parse(scoped.substr(0, scoped.find('%')))) {
            addresses.push_back(*address);
        }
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
    const auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        Addresses answer = ask_system_resolver(host);
        const std::scoped_lock lock(lookup->mutex);
        lookup->answer = std::move(answer);
        lookup->finished.notify_one();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    if (!lookup->finished.wait_until(lock, stop, deadline, [&] { return lookup->answer.has_value(); })) {
        return refuse(Kind::LookupTimedOut, "DNS lookup for {} exceeded the remaining fetch budget", host);
    }
    return *lookup->answer;
}

Addresses look_up_public(const std::string& host, Deadline deadline, const std::stop_token& stop) {
    std::vector<IpAddress> addresses = TRY(look_up(host, deadline, stop));
    for (const IpAddress& address : addresses) {
        if (ip_private_or_reserved(address)) {
            return refuse(Kind::Blocked, "{} resolves to private/reserved address {}", host, address.text());
        }
    }
    if (addresses.empty()) return refuse(Kind::LookupFailed, "host {} did not resolve", host);
    return addresses;
}

}  // namespace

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
    if (literal && ip_private_or_reserved(*literal)) {
        return refuse(Kind::Blocked, "refusing private/reserved IP literal {}", literal->text());
    }
    if (has_passed(deadline)) return refuse(Kind::LookupFailed, "fetch budget exhausted");
    if (literal) return CheckedTarget{*url, {*literal}};
    std::vector<IpAddress> addresses = TRY(look_up_public(url->host(), deadline, stop));
    return CheckedTarget{*url, std::move(addresses)};
}

HostVerdict final_url_host_verdict(std::string_view text) {
    const Result<Url> url = Url::parse(text);
    if (!url || !url->is_http()) return host_verdict::Refused{};
    if (const std::optional<IpAddress> address = url->ip_address()) {
        if (ip_private_or_reserved(*address)) return host_verdict::Refused{};
        return host_verdict::PublicIp{*address};
    }
    std::string host = url->host();
    if (host.ends_with('.')) host.pop_back();
    if (is_local_name(host) || host.ends_with(".internal")) return host_verdict::Refused{};
    return host_verdict::NeedsLookup{host, url->port_or_default()};
}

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

bool final_url_host_is_private_or_local_resolved(std::string_view url, const std::stop_token& stop) {
    return !public_addresses_of(url, deadline_in(final_url_lookup_limit), stop);
}

}  // namespace korvalune
