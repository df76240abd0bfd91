#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace cctz {
class time_zone;
}

namespace korvalune {

/// A moment on the wall clock. For time-outs see `Deadline`.
using Instant = std::chrono::system_clock::time_point;

/// The form of stored timestamps: UTC as "+00:00", with 0, 3, 6 or 9 fraction digits as needed.
std::string format_rfc3339(Instant instant);
std::string now_rfc3339();
/// Takes any offset. None for another text, or for a year that an Instant cannot hold.
std::optional<Instant> parse_rfc3339(std::string_view text);

/// Patterns are those of strftime.
std::string format_utc(const std::string& pattern, Instant instant);
std::string format_local(const std::string& pattern, Instant instant);

/// The zone that `TZ` names, else the system's. Include <cctz/time_zone.h> to use it.
cctz::time_zone local_zone();
Instant start_of_local_month(Instant instant);

}  // namespace korvalune
