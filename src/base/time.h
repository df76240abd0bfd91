#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cctz {
class time_zone;
}

namespace korvalune {

/// A moment on the wall clock, as the clock tells it. For time-outs see `Deadline`.
using Instant = std::chrono::system_clock::time_point;

/// A moment as a text may name it: any of the years 1 to 9999, to the nanosecond, which an `Instant` cannot
/// hold beyond 1677 to 2262.
struct Timestamp {
    std::chrono::sys_seconds seconds;
    std::chrono::nanoseconds fraction{0};  ///< Below a second.

    Timestamp() = default;
    Timestamp(std::chrono::sys_seconds whole, std::chrono::nanoseconds part)
        : seconds(whole), fraction(part) {}
    Timestamp(Instant instant);  // NOLINT: every Instant is one.

    Timestamp operator-(std::chrono::seconds span) const { return {seconds - span, fraction}; }
    auto operator<=>(const Timestamp&) const = default;
};

/// The form of stored timestamps: UTC as "+00:00", with 0, 3, 6 or 9 fraction digits as needed.
std::string format_rfc3339(Timestamp timestamp);
std::string now_rfc3339();
/// Takes any offset, and a "t" or "z" in lower case. None for another text.
std::optional<Timestamp> parse_rfc3339(std::string_view text);

/// Patterns are those of strftime, and of cctz for fractions of a second.
std::string format_utc(const std::string& pattern, Timestamp timestamp);
std::string format_local(const std::string& pattern, Timestamp timestamp);

/// The zone that `TZ` names, else the system's. Include <cctz/time_zone.h> to use it.
cctz::time_zone local_zone();
Timestamp start_of_local_month(Timestamp timestamp);

}  // namespace korvalune
