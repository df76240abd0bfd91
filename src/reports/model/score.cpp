/*
 * Gives the report categories their names and section keys, and describes the two score types
 * field by field for the record layer. The lists of names follow the order of ReportCategory, so a
 * new category must be added at the same position in each.
 */
#include "reports/model/score.h"

namespace korvalune {

Enumeration enumeration(ReportCategory) {
    return {"ReportCategory",
            {"mapVisibility", "googleProfile", "websiteSpeed", "contentSeo", "conversionTracking",
             "trustSecurity", "aiReadiness"}};
}

std::string_view section_key(ReportCategory category) {
    static constexpr std::array keys{"map_visibility",      "google_profile", "website_speed", "content_seo",
                                     "conversion_tracking", "trust_security", "ai_readiness"};
    // The enumerator's value is the index, and nothing checks its range: a category without a key
    // would read past the array.
    return keys[static_cast<size_t>(category)];
}

// The quoted names are independent of the C++ members, so renaming a member leaves the name of its
// field unchanged.
Record<CategoryScore> CategoryScore::record() {
    return {"CategoryScore",
            {
                field("category", &CategoryScore::category),
                field("score", &CategoryScore::score),
                field("assessed_checks", &CategoryScore::assessed_checks),
                field("total_checks", &CategoryScore::total_checks),
            }};
}

Record<ReportScore> ReportScore::record() {
    return {"ReportScore",
            {
                field("overall", &ReportScore::overall),
                field("categories", &ReportScore::categories),
                field("assessed_categories", &ReportScore::assessed_categories),
                field("total_categories", &ReportScore::total_categories),
                field("score_version", &ReportScore::score_version),
            }};
}

}  // namespace korvalune
