#pragma once

#include <array>

#include "base/record.h"

namespace korvalune {

enum class ReportCategory {
    MapVisibility,
    GoogleProfile,
    WebsiteSpeed,
    ContentSeo,
    ConversionTracking,
    TrustSecurity,
    AiReadiness
};
Enumeration enumeration(ReportCategory);

inline constexpr std::array report_categories{
    ReportCategory::MapVisibility, ReportCategory::GoogleProfile,      ReportCategory::WebsiteSpeed,
    ReportCategory::ContentSeo,    ReportCategory::ConversionTracking, ReportCategory::TrustSecurity,
    ReportCategory::AiReadiness};

/// The key of the category's section in `ReportSections`, such as "map_visibility".
std::string_view section_key(ReportCategory category);

struct CategoryScore {
    ReportCategory category = ReportCategory::MapVisibility;
    std::optional<uint32_t> score;  ///< 0 to 100; none when no check was assessed.
    uint32_t assessed_checks = 0;
    uint32_t total_checks = 0;

    static Record<CategoryScore> record();
    bool operator==(const CategoryScore&) const = default;
};

/// The stored score of a report.
struct ReportScore {
    uint32_t overall = 0;                   ///< 0 to 100.
    std::vector<CategoryScore> categories;  ///< Every category, in order.
    uint32_t assessed_categories = 0;
    uint32_t total_categories = 0;
    uint32_t score_version = 0;

    static Record<ReportScore> record();
    bool operator==(const ReportScore&) const = default;
};

}  // namespace korvalune
