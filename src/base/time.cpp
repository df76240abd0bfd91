#include "base/time.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <fmt/core.h>

#include "base/text.h"

namespace korvalune {

using namespace std::chrono;

std::string format_rfc3339(Instant instant) {
    const auto fraction = nanoseconds(instant - floor<seconds>(instant)).count();
    const int digits = fraction == 0 ? 0 : fraction % 1'000'000 == 0 ? 3 : fraction % 1'000 == 0 ? 6 : 9;
    return format_utc(fmt::format("%Y-%m-%dT%H:%M:%E{}S+00:00", digits), instant);
}

std::string now_rfc3339() {
    return format_rfc3339(system_clock::now());
}

std::optional<Instant> parse_rfc3339(std::string_view text) {
    if (text.size() < 20 || trim(text) != text) return std::nullopt;
    std::string input(text);
    if (input[10] == ' ' || input[10] == 't') input[10] = 'T';
    const auto parse = [&](auto& result) {
        return cctz::parse("%E4Y-%m-%dT%H:%M:%E*S%Ez", input, cctz::utc_time_zone(), &result);
    };

    // Whole seconds first: far years would overflow the finer unit of an Instant.
    sys_seconds whole;
    if (!parse(whole) || abs(whole.time_since_epoch()) >= floor<seconds>(Instant::duration::max())) {
        return std::nullopt;
    }
    Instant instant;
    parse(instant);
    return instant;
}

std::string format_utc(const std::string& pattern, Instant instant) {
    return cctz::format(pattern, instant, cctz::utc_time_zone());
}

std::string format_local(const std::string& pattern, Instant instant) {
    return cctz::format(pattern, instant, local_zone());
}

cctz::time_zone local_zone() {
    return cctz::local_time_zone();
}

Instant start_of_local_month(Instant instant) {
    const cctz::time_zone zone = local_zone();
    return cctz::convert(cctz::civil_month(cctz::convert(instant, zone)), zone);
}

}  // namespace korvalune
