/*
 * Computes a report's score from its sections. The rules judge each category's checks, the
 * findings become a score from 0 to 100, and the overall score is the weighted mean of the
 * categories that have one. Map visibility is the exception: its score comes from its figures, and
 * its findings only settle whether it was assessed.
 */
#include "reports/model/scoring.h"

#include <algorithm>
#include <cmath>

#include "reports/model/rules/rules.h"

namespace korvalune {
namespace {

/// Each category's part in the overall score, in category order.
constexpr std::array<uint32_t, report_categories.size()> category_weights{25, 15, 15, 15, 10, 10, 10};

uint32_t round_half_up(double score) {
    // The clamp comes before the cast because converting a double outside the range of uint32_t is
    // undefined behaviour. A score of 72.5 gives 73.
    return static_cast<uint32_t>(std::clamp(std::floor(score + 0.5), 0.0, double{UINT32_MAX}));
}

/// Stored or imported sections can hold shares above 100 %, which would lift the score above 100.
uint32_t map_score(const MapVisibilitySection& map) {
    const double top_part = std::min(map.top3_pct, 100.0) * 0.65;
    const double found_part = std::min(rules::found_pct(map), 100.0) * 0.2;
    // An average rank of 1 earns the full 15 points and each further place costs 12 % of them,
    // down to none from about 9.3. Without a rank half the points are given. For example, 40 % in
    // the top three, 70 % found and rank 3 give 26 + 14 + 11.4, so 51.
    const double rank_part =
        map.avg_rank ? std::clamp(100 - 12 * (*map.avg_rank - 1), 0.0, 100.0) * 0.15 : 7.5;
    return round_half_up(top_part + found_part + rank_part);
}

uint32_t deduction(const Finding& finding) {
    const uint32_t weight = check_with_id(finding.id).weight;
    if (finding.status == FindingStatus::Fail) return weight;
    // Integer division rounds down, so a warning on a check of weight 15 costs 7. Checks that pass
    // or are not assessed cost nothing.
    return finding.status == FindingStatus::Warning ? weight / 2 : 0;
}

CategoryScore score_category(const ReportSections& sections, ReportCategory category) {
    CategoryScore scored{.category = category};
    uint32_t remaining = 100;
    for (const Finding& finding : findings_for_category(sections, category)) {
        ++scored.total_checks;
        if (finding.status != FindingStatus::NotAssessed) ++scored.assessed_checks;
        // Taking at most what remains stops at 0; a plain subtraction would wrap round to a huge
        // unsigned number.
        remaining -= std::min(remaining, deduction(finding));
    }
    if (scored.assessed_checks > 0) {
        scored.score =
            category == ReportCategory::MapVisibility ? map_score(sections.map_visibility) : remaining;
    }
    return scored;
}

}  // namespace

std::vector<Finding> findings_for_category(const ReportSections& sections, ReportCategory category) {
    using enum ReportCategory;
    switch (category) {
        case MapVisibility:
            return rules::judge(sections.map_visibility);
        case GoogleProfile:
            // The profile is judged against the competitors stored with the map section, so a
            // change to that table can alter this category too.
            return rules::judge(sections.google_profile, sections.map_visibility.competitor_table);
        case WebsiteSpeed:
            return rules::judge(sections.website_speed);
        case ContentSeo:
            return rules::judge(sections.content_seo);
        case ConversionTracking:
            return rules::judge(sections.conversion_tracking);
        case TrustSecurity:
            return rules::judge(sections.trust_security);
        case AiReadiness:
            return rules::judge(sections.ai_readiness);
    }
    return {};
}

std::vector<Finding> findings_for(const ReportSections& sections) {
    std::vector<Finding> findings;
    for (const ReportCategory category : report_categories) {
        std::ranges::move(findings_for_category(sections, category), std::back_inserter(findings));
    }
    return findings;
}

uint32_t category_weight(ReportCategory category) {
    return category_weights[static_cast<size_t>(category)];
}

ReportScore compute_score(const ReportSections& sections) {
    ReportScore score{.total_categories = report_categories.size(), .score_version = current_score_version};
    double weighted_sum = 0;
    double total_weight = 0;
    for (const ReportCategory category : report_categories) {
        const CategoryScore& scored = score.categories.emplace_back(score_category(sections, category));
        if (!scored.score) continue;
        const double weight = category_weight(category);
        // Dividing by the weights that took part keeps unassessed categories from pulling the
        // result down: 80 at weight 25 and 60 at weight 15 give 2900 / 40 = 72.5, so 73.
        weighted_sum += *scored.score * weight;
        total_weight += weight;
        ++score.assessed_categories;
    }
    // With nothing assessed the overall score stays 0 and there is no division by zero;
    // assessed_categories tells this apart from a real 0.
    if (score.assessed_categories > 0) score.overall = round_half_up(weighted_sum / total_weight);
    return score;
}

}  // namespace korvalune
