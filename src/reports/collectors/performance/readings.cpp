/*
 * Turns the JSON of the page scripts into checked values and judges whether a landing page can be
 * measured. Fields that are missing or out of range become none, zero, empty or the nearest limit,
 * and do not raise an error.
 */
#include "reports/collectors/performance/readings.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "reports/collectors/block_signature.h"

namespace korvalune {
namespace {

using Kind = CollectorError::Kind;

// Below this a page is looked at a second time; it is not refused for that alone.
constexpr size_t min_readable_characters = 20;

std::optional<double> measure_of(const Json& value) {
    const std::optional<double> number = value.as_number();
    if (!number || !std::isfinite(*number) || *number < 0) return std::nullopt;
    return std::abs(*number);  // Minus zero is zero.
}

// Whole numbers are read first because a double is not exact above 2^53. Fractions are cut, so
// 1234.7 gives 1234; negative numbers and NaN give 0; and 2^64 or more gives the maximum, since
// casting it would be undefined.
std::optional<uint64_t> count_of(const Json& value) {
    if (const std::optional<uint64_t> whole = value.as_unsigned()) return whole;
    const std::optional<double> number = value.as_number();
    if (!number) return std::nullopt;
    if (*number >= 0x1p64) return UINT64_MAX;
    return *number > 0 ? static_cast<uint64_t>(*number) : 0;
}

}  // namespace

bool Landing::has_readable_text() const {
    return count_characters(trim(text)) >= min_readable_characters;
}

// A page that holds pictures and no text is not empty.
bool Landing::is_empty() const {
    return trim(text).empty() && images == 0;
}

Landing parse_landing(const Json& probe) {
    // Limited before the cast, which would otherwise wrap: 65736 becomes 65535, not 200.
    return {static_cast<uint16_t>(std::min<uint64_t>(probe["status"].as_unsigned().value_or(0), UINT16_MAX)),
            std::string(probe["title"].as_text().value_or("")),
            std::string(probe["text"].as_text().value_or("")),
            static_cast<uint32_t>(std::min<uint64_t>(probe["images"].as_unsigned().value_or(0), UINT32_MAX)),
            probe["challenge"].as_bool().value_or(false)};
}

// The first match decides, so a 403 with a captcha is reported by its status. A missing status
// reads as 0 and passes on to the checks of the content.
std::optional<CollectorError> classify_landing(const Landing& landing) {
    if (landing.status >= 400) return CollectorError{Kind::UnexpectedStatus, std::to_string(landing.status)};
    if (auto block = block_signature(landing.title, landing.text)) return block;
    if (landing.challenge)
        return CollectorError{Kind::BlockedBySite, "the page shows a captcha or challenge"};
    if (landing.is_empty())
        return CollectorError{Kind::BlockedBySite, "the page rendered no readable content"};
    return std::nullopt;
}

LocalMeasurement parse_metrics_json(const Json& metrics) {
    LocalMeasurement measurement{.lcp_ms = measure_of(metrics["lcpMs"]),
                                 .cls = measure_of(metrics["cls"]),
                                 .ttfb_ms = measure_of(metrics["ttfbMs"]),
                                 .transfer_bytes = count_of(metrics["transferBytes"])};
    // A count that does not fit in 32 bits is left out, not cut down.
    if (const auto count = count_of(metrics["requestCount"]); count && *count <= UINT32_MAX) {
        measurement.request_count = static_cast<uint32_t>(*count);
    }
    return measurement;
}

}  // namespace korvalune
