/*
 * Answers what a scan managed to measure and how grave its worst failure is, from the findings,
 * scores and blockers alone. The view uses the answers for the colour of the score and for the map
 * sheet.
 */
#include "reports/render/verdicts.h"

#include <algorithm>

namespace korvalune {
namespace {

bool is_about_the_website(ReportCategory category) {
    return category != ReportCategory::MapVisibility && category != ReportCategory::GoogleProfile;
}

}  // namespace

std::optional<FindingSeverity> gravest_failure(const std::vector<Finding>& findings) {
    std::optional<FindingSeverity> gravest;
    for (const Finding& finding : findings) {
        if (finding.status == FindingStatus::Fail)
            gravest = std::min(gravest.value_or(finding.severity), finding.severity);
    }
    return gravest;
}

WebsiteCheck website_check(const RenderInput& input) {
    const bool is_assessed = std::ranges::any_of(input.score.categories, [](const CategoryScore& category) {
        return is_about_the_website(category.category) && category.score.has_value();
    });
    // One scored website category is enough and outweighs blockers: if another was blocked, the
    // website still counts as checked.
    if (is_assessed) return WebsiteCheck::Checked;
    const bool is_blocked =
        std::ranges::any_of(input.sections.blockers, [](const CollectionBlocker& blocker) {
            // A blocker names its section by key, so it is matched against the keys of the
            // website's categories; one for the map or the profile does not count here.
            return std::ranges::any_of(report_categories, [&](ReportCategory category) {
                return is_about_the_website(category) && blocker.section == section_key(category);
            });
        });
    return is_blocked ? WebsiteCheck::Failed : WebsiteCheck::None;
}

bool is_map_assessed(const RenderInput& input) {
    // Goes by the measured grid points and not by a category score, unlike the profile below.
    return input.sections.map_visibility.total_points > 0;
}

bool is_profile_assessed(const RenderInput& input) {
    return std::ranges::any_of(input.score.categories, [](const CategoryScore& category) {
        return category.category == ReportCategory::GoogleProfile && category.score.has_value();
    });
}

}  // namespace korvalune
