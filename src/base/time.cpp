#include "base/time.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>
#include <fmt/core.h>

#include "base/text.h"

namespace korvalune {

using namespace std::chrono;

namespace {

std::string format_in(const std::string& pattern, Timestamp timestamp, const cctz::time_zone& zone) {
    return cctz::detail::format(pattern,
                                cctz::time_point<cctz::seconds>(timestamp.seconds.time_since_epoch()),
                                duration_cast<cctz::detail::femtoseconds>(timestamp.fraction), zone);
}

}  // namespace

Timestamp::Timestamp(Instant instant)
    : seconds(floor<std::chrono::seconds>(instant)),
      fraction(instant - floor<std::chrono::seconds>(instant)) {}

std::string format_rfc3339(Timestamp timestamp) {
    const auto fraction = timestamp.fraction.count();
    const int digits = fraction == 0 ? 0 : fraction % 1'000'000 == 0 ? 3 : fraction % 1'000 == 0 ? 6 : 9;
    return format_utc(fmt::format("%E4Y-%m-%dT%H:%M:%E{}S+00:00", digits), timestamp);
}

std::string now_rfc3339() {
    return format_rfc3339(system_clock::now());
}

std::optional<Timestamp> parse_rfc3339(std::string_view text) {
    if (text.size() < 20 || trim(text) != text) return std::nullopt;
    std::string input(text);
    if (input[10] == ' ' || input[10] == 't') input[10] = 'T';
    if (input.back() == 'z') input.back() = 'Z';
    cctz::time_point<cctz::seconds> whole;
    cctz::detail::femtoseconds part;
    const cctz::time_zone utc = cctz::utc_time_zone();
    if (!cctz::detail::parse("%E4Y-%m-%dT%H:%M:%E*S%Ez", input, utc, &whole, &part, nullptr)) {
        return std::nullopt;
    }
    return Timestamp(sys_seconds(whole.time_since_epoch()), duration_cast<nanoseconds>(part));
}

std::string format_utc(const std::string& pattern, Timestamp timestamp) {
    return format_in(pattern, timestamp, cctz::utc_time_zone());
}

std::string format_local(const std::string& pattern, Timestamp timestamp) {
    return format_in(pattern, timestamp, local_zone());
}

cctz::time_zone local_zone() {
    return cctz::local_time_zone();
}

Timestamp start_of_local_month(Timestamp timestamp) {
    const cctz::time_zone zone = local_zone();
    const auto moment = cctz::time_point<cctz::seconds>(timestamp.seconds.time_since_epoch());
    return {
        sys_seconds(cctz::convert(cctz::civil_month(cctz::convert(moment, zone)), zone).time_since_epoch()),
        nanoseconds(0)};
}

}  // namespace korvalune
