#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace korvalune {

/// Why a collector that touches a page or the network came back empty-handed.
struct CollectorError {
    enum class Kind {
        InvalidInput,
        TargetBlocked,
        FetchFailed,
        TooManyRedirects,
        BodyTooLarge,
        UnexpectedStatus,
        BlockedBySite,
        Browser,
        TimedOut
    };

    Kind kind;
    /// What happened; for the kinds that hold a number (the redirect limit, the cap, the status), that
    /// number.
    std::string detail;

    /// The HTTP status of an UnexpectedStatus; 0 for the other kinds.
    uint16_t status() const;
    /// An answer of 401, 403 or 429: the site turned away whoever asked, which tells nothing of what it
    /// holds.
    bool is_turned_away() const;
    /// For people, such as "target blocked: userinfo in URL is not allowed".
    std::string text() const;

    bool operator==(const CollectorError&) const = default;
};

template <class T = void>
using Collected = Result<T, CollectorError>;

/// `return fail_as(CollectorError::Kind::TimedOut, "no paint within {} s", seconds);`
template <class... Args>
tl::unexpected<CollectorError> fail_as(CollectorError::Kind kind, fmt::format_string<Args...> detail,
                                       Args&&... args) {
    return fail_with(CollectorError{kind, fmt::format(detail, std::forward<Args>(args)...)});
}

}  // namespace korvalune
