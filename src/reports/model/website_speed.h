#pragma once

#include <variant>

#include "base/record.h"
#include "reports/model/section_sources.h"

namespace korvalune {

/// Measured by this program, in the browser or with a plain request.
struct LocalMeasurement {
    std::optional<double> lcp_ms;   ///< Largest contentful paint.
    std::optional<double> cls;      ///< Cumulative layout shift.
    std::optional<double> ttfb_ms;  ///< Time to first byte.
    std::optional<uint64_t> transfer_bytes;
    std::optional<uint32_t> request_count;

    static Record<LocalMeasurement> record();
    bool operator==(const LocalMeasurement&) const = default;
};

/// Figures of a PageSpeed Insights lab test. No collector makes them, but stored reports may hold them.
struct PsiMeasurement {
    double lcp_ms = 0;
    double cls = 0;
    double ttfb_ms = 0;
    std::optional<uint32_t> performance_score;
    bool field_data_present = false;

    static Record<PsiMeasurement> record();
    bool operator==(const PsiMeasurement&) const = default;
};

using SpeedMeasurement = std::variant<LocalMeasurement, PsiMeasurement>;

/// "2.4 MB"; a size below a tenth of a megabyte in kilobytes ("48 kB"), and below one in bytes.
std::string transfer_size_text(uint64_t bytes);

/// How fast the home page loaded.
struct WebsiteSpeedSection {
    std::optional<SpeedMeasurement> measurement;
    /// File names among the report's assets.
    std::optional<std::string> desktop_screenshot;
    std::optional<std::string> mobile_screenshot;
    std::optional<std::string> website_url;  ///< As given, before any redirect.
    std::string collected_at;
    std::string source;

    bool is_fallback() const { return source == speed_fallback_source; }

    static WebsiteSpeedSection not_assessed(std::string collected_at);
    static Record<WebsiteSpeedSection> record();
    bool operator==(const WebsiteSpeedSection&) const = default;
};

}  // namespace korvalune
