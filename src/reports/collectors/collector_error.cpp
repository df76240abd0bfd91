/*
 * Derives the HTTP status and the readable message from an error's kind and its detail text.
 */
#include "reports/collectors/collector_error.h"

#include <array>

#include "base/numbers.h"

namespace korvalune {

uint16_t CollectorError::status() const {
    return kind == Kind::UnexpectedStatus ? parse_number<uint16_t>(detail).value_or(0) : 0;
}

bool CollectorError::is_turned_away() const {
    const uint16_t answer = status();
    return answer == 401 || answer == 403 || answer == 429;
}

std::string CollectorError::text() const {
    // Indexed by the value of Kind, so the patterns must keep the enum's order: UnexpectedStatus
    // is 5 and takes the sixth, giving "unexpected HTTP status 403" for the detail "403".
    static constexpr std::array patterns{
        "invalid input: {}",
        "target blocked: {}",
        "fetch failed: {}",
        "too many redirects (max {})",
        "response body exceeded {} bytes",
        "unexpected HTTP status {}",
        "blocked by the site: {}",
        "browser error: {}",
        "timed out: {}",
    };
    return fmt::format(fmt::runtime(patterns[static_cast<size_t>(kind)]), detail);
}

}  // namespace korvalune
