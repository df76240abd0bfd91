#pragma once

#include "net/guard.h"
#include "net/http.h"
#include "reports/collectors/collector_error.h"

/// Fetching from addresses that strangers chose. Every hop passes the private-address guard and connects only
/// to the addresses that passed; nothing is retried. Each request names the program as its User-Agent, since
/// many sites refuse a request without one, and adds no other header.
namespace korvalune {

inline constexpr int max_redirects = 3;
inline constexpr std::chrono::seconds home_page_budget{20};
inline constexpr size_t home_page_cap = 2 << 20;

/// `check_target`, with its refusal as a collector's error.
Collected<CheckedTarget> validate_target_url_bounded(std::string_view url, Deadline deadline,
                                                     const std::stop_token& stop = {});

/// One GET that must end by the deadline. Any status is an answer.
HttpResult get_checked(const CheckedTarget& target, Deadline deadline, ReadBody read_body, size_t cap,
                       const std::stop_token& stop);

struct FetchLimits {
    /// For all of it: look-ups, hops and body.
    std::chrono::milliseconds budget = home_page_budget;
    /// A longer body is refused, never cut.
    size_t cap = home_page_cap;
    /// Chooses the words for a budget that runs out: a speed probe has its own.
    bool is_probe = false;
};

struct FetchedPage {
    Url url;           ///< The one that answered, after redirects.
    std::string text;  ///< Broken UTF-8 is repaired.
    size_t body_bytes = 0;
    /// The waits for each hop's head, added up.
    std::chrono::duration<double, std::milli> response_time{};
    /// The Content-Type header of the answer, when it has one.
    std::optional<std::string> content_type;
};

/// Succeeds only on a 2xx answer.
Collected<FetchedPage> fetch_following_redirects_bounded(std::string_view url, const FetchLimits& limits,
                                                         const std::stop_token& stop = {});

}  // namespace korvalune
