/*
 * Decides what a report says to fix first and how that is worded. `first_fix_of` takes the opening
 * item of the assistant's plan, or else lets `derived_first_fix` put a failed check into words.
 * That check is the front of the list it is given, so the list must arrive sorted worst first.
 */
#include "reports/render/fixes.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/text.h"
#include "reports/render/formatting.h"

namespace korvalune {
namespace {

const std::map<std::string_view, std::string_view> plain_sentences{
    {"speed_lcp", "Your website is slow to show anything on a phone."},
    {"gbp_no_hours", "Your Google listing has no hours."},
    {"seo_missing_h1", "Your website does not tell Google what you do or where."},
    {"seo_no_localbusiness_schema", "Your website does not tell Google what you do or where."},
    {"gbp_no_recent_owner_replies", "Your reviews get no replies."},
};

/// Printed alone, these labels would say the opposite of what was found ("Site loads over HTTPS.").
const std::set<std::string_view> labelled_as_a_pass{
    "gbp_unclaimed",       "gbp_no_hours",       "gbp_no_recent_owner_replies",  "seo_missing_h1",
    "gbp_single_category", "gbp_no_description", "gbp_rating_below_competitors", "gbp_low_review_count",
    "gbp_missing_phone",   "seo_no_canonical",   "seo_viewport_zoom_blocked",    "seo_nap_inconsistent",
    "conv_no_analytics",   "trust_no_https",     "trust_no_www_redirect",        "ai_robots_blocks_crawlers",
};

// Goes from the most specific wording to the most general: sentences that depend on other
// measurements, then fixed ones by id, then the finding's own text. The list must not be empty,
// which `derived_first_fix` checks.
std::string first_fix_sentence(const std::vector<Finding>& failing, const MapVisibilitySection& map) {
    const auto fails = [&](std::string_view id) { return std::ranges::count(failing, id, &Finding::id) > 0; };
    const Finding& first = failing.front();
    if (first.id == "map_top3_share") {
        // "Anywhere" is true only with no top 3 point at all; a single one switches to the
        // observation.
        return map.top3_count == 0 ? "You are not in the top three anywhere in town." : first.observation;
    }
    if (first.id == "gbp_unclaimed") {
        // The sentence names three faults, so both other checks must have failed too.
        return fails("gbp_no_description") && fails("gbp_no_hours")
                   ? "Your Google listing has no owner, no description, no hours. It is unclaimed."
                   : first.observation;
    }
    if (plain_sentences.contains(first.id)) return std::string(plain_sentences.at(first.id));
    return labelled_as_a_pass.contains(first.id) ? first.observation : first.label + ".";
}

}  // namespace

std::string fix_title(const Finding& failing) {
    return labelled_as_a_pass.contains(failing.id) ? failing.observation : failing.label;
}

std::vector<FixPlanView> fix_plan_view(const RenderInput& input) {
    std::vector<FixPlanView> plan;
    if (!input.extras.ai || !input.extras.ai->fix_plan) return plan;
    uint32_t number = 0;
    for (const FixItem& item : *input.extras.ai->fix_plan) {
        // Trimming here is what lets `first_fix_of` recognise a blank fix with a plain `empty()`.
        plan.push_back({std::string(trim(item.gap)), std::string(trim(item.fix)),
                        std::string(trim(item.effect)), ++number});
    }
    return plan;
}

FirstFix derived_first_fix(const std::vector<Finding>& failing, const MapVisibilitySection& map) {
    if (failing.empty()) return {};
    return {first_fix_sentence(failing, map), true, first_sentence(failing.front().advice)};
}

FirstFix first_fix_of(const RenderInput& input, const std::vector<Finding>& failing) {
    const std::vector<FixPlanView> plan = fix_plan_view(input);
    // Only the first item counts: if its fix is blank, the derived text is used even when a later
    // item has one.
    if (plan.empty() || plan.front().fix.empty())
        return derived_first_fix(failing, input.sections.map_visibility);
    return {first_sentence(plan.front().fix), true, first_sentence(plan.front().effect)};
}

}  // namespace korvalune
