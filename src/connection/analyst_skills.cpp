/*
 * Keeps the fixed list of skills and looks them up by id. The lookup, the error text and the list
 * of ids all read analyst_skills(), so a new entry there reaches each of them.
 */
#include "connection/analyst_skills.h"

#include <array>
#include <vector>

#include "base/text.h"
#include "embedded/skill_files.h"

namespace korvalune {
namespace {

// The id also names the embedded document: "gbp-audit" takes "gbp-audit.md", so an entry needs a
// file of that name. The result keeps views of the arguments, which must therefore be literals or
// live as long.
AnalystSkill skill(std::string_view id, std::string_view title, std::string_view description) {
    return {id, title, description, skill_files().at(fmt::format("{}.md", id))};
}

}  // namespace

std::span<const AnalystSkill> analyst_skills() {
    // Static because the returned span points into it; a plain local would be gone on return. It
    // is filled on the first call, which C++ guards against several threads at once.
    static const std::array skills{
        skill("rank-diagnostics", "Rank diagnostics",
              "Diagnose why a business ranks poorly: relevance vs proximity vs authority patterns."),
        skill("competitor-analysis", "Competitor analysis",
              "Who's outranking you, where, and why — rating/review gaps."),
        skill("trend-analysis", "Trend analysis",
              "Rank + found-rate over time: improving, declining, or flat?"),
        skill("keyword-research", "Keyword research",
              "Find high-value keyword gaps tailored to this business/market."),
        skill("gbp-audit", "GBP audit",
              "Google Business Profile audit: categories, photos, posts, reviews, service area."),
        skill("website-audit", "Website audit",
              "On-page local SEO audit: LocalBusiness schema, NAP, title tags, content gaps."),
        skill("schedule-planning", "Schedule planning",
              "Recurring-scan scheduling that respects business hours and avoids conflicts."),
        skill(
            "prospect-report", "Prospect report",
            "Write the nine AI fields of a prospect report from the report's own data: headline, summary, highlights, critique, the fix plan, the close pitch, outreach."),
        skill(
            "prospect-pipeline", "Prospect pipeline",
            "Orchestrate a prospect report end to end: new-prospect scan, business matching, market/money enrichment, follow-up comparisons, export."),
        skill(
            "client-report", "Client report",
            "Build a white-label client report for a period from a project's own scans: brand, data, before/after maps, competitors, optional profile and website audit."),
    };
    return skills;
}

std::optional<AnalystSkill> find_analyst_skill(std::string_view name) {
    for (const auto& candidate : analyst_skills()) {
        // The answer is a copy made of views, so it does not depend on the loop variable. An empty
        // name matches no entry.
        if (candidate.id == name) return candidate;
    }
    return std::nullopt;
}

Result<std::string_view> analyst_skill_markdown(std::string_view name) {
    const auto found = find_analyst_skill(name);
    if (!found) return fail("Unknown analyst skill: '{}'. Valid: {}", name, analyst_skill_ids_csv());
    // The view points to the embedded document and not into found, so it stays valid after the
    // return.
    return found->markdown;
}

// Put together afresh on each call, starting with "rank-diagnostics, competitor-analysis".
std::string analyst_skill_ids_csv() {
    std::vector<std::string_view> ids;
    for (const auto& each : analyst_skills())
        ids.push_back(each.id);
    return join(ids, ", ");
}

}  // namespace korvalune
