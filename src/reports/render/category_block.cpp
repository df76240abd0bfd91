/*
 * Builds one display block for each report category, with its score, colour, notes, findings and
 * images in printable form. category_blocks groups the findings once and hands each category its
 * own group, and category_block fills in the shared fields before the parts that belong to a
 * single category. Details and findings are added only for a scored category, while the map,
 * reviews and screenshots are added with or without a score. The numeric value of an enumerator
 * serves as an index into the name tables, the scores and the groups, so their orders must agree.
 */
#include "reports/render/category_block.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "reports/model/scoring.h"
#include "reports/render/blocker_note.h"
#include "reports/render/findings_order.h"
#include "reports/render/formatting.h"
#include "reports/render/verdicts.h"

namespace korvalune {
namespace {

constexpr size_t longest_review = 200;
constexpr char no_value[] = "—";

struct Naming {
    const char* in_markup;
    const char* for_readers;
};

/// Each in the order of its enumeration.
constexpr std::array<Naming, 7> category_names{{
    {"map-visibility", "Map Visibility"},
    {"google-profile", "Google Profile"},
    {"website-speed", "Website Speed"},
    {"content-seo", "Content & SEO"},
    {"conversion-tracking", "Conversion & Tracking"},
    {"trust-security", "Trust & Security"},
    {"ai-readiness", "AI Readiness"},
}};
constexpr std::array<Naming, 3> status_names{
    {{"st-pass", "Pass"}, {"st-fail", "Fail"}, {"st-warn", "Warning"}}};
constexpr std::array<Naming, 4> severity_names{
    {{"sev-critical", "Critical"}, {"sev-high", "High"}, {"sev-medium", "Medium"}, {"sev-low", "Low"}}};

// Figures that are absent print as a dash, so they do not read as zero. total_points is the number
// of points in the whole scan and serves as the denominator: 7 points in the top three out of 25
// print as "7 of 25".
CompetitorView competitor_view(const CompetitorRow& row, uint32_t total_points) {
    return {
        .name = row.name,
        .rating = row.rating ? fmt1(*row.rating) : no_value,
        .reviews = row.review_count ? thousands(*row.review_count) : no_value,
        .presence = fmt_int(row.presence_pct) + "%",
        .top3 = row.top3_count ? fmt::format("{} of {}", *row.top3_count, total_points) : no_value,
        .avg_rank = row.avg_rank ? "#" + fmt1(*row.avg_rank) : no_value,
    };
}

ReviewView review_view(const ReviewSampleItem& review) {
    return {
        .author = review.reviewer,
        .text = truncate(review.text, longest_review),
        .stars = review.stars ? std::optional(fmt1(*review.stars) + " ★") : std::nullopt,
        .owner_replied = review.owner_replied,
    };
}

void add_findings(CategoryBlock& block, const std::vector<Finding>& findings) {
    for (const Finding& finding : findings) {
        if (finding.status != FindingStatus::NotAssessed) block.findings.push_back(FindingView::of(finding));
    }
    // Counts what the loop skipped by comparing sizes, which needs block.findings to be empty on
    // entry. With 6 findings of which 2 were not assessed, 4 are shown and the note speaks of 2
    // more checks.
    const size_t unreviewed = findings.size() - block.findings.size();
    if (unreviewed > 0) {
        block.note =
            counted(unreviewed, "more check was", "more checks were") + " not reviewed in this scan.";
    }
}

void add_map(CategoryBlock& block, const RenderInput& input) {
    // The flag is set apart from the data URL, which is made only when there are image bytes to
    // encode.
    block.has_grid = input.assets.grid.has_value();
    if (block.has_grid) block.grid_data_url = png_data_url(*input.assets.grid);
    const MapVisibilitySection& map = input.sections.map_visibility;
    for (const CompetitorRow& row : map.competitor_table) {
        block.competitors.push_back(competitor_view(row, map.total_points));
    }
}

void add_reviews(CategoryBlock& block, const GoogleProfileSection& profile) {
    for (const ReviewSampleItem& review : profile.review_sample) {
        block.reviews.push_back(review_view(review));
    }
}

void add_screenshots(CategoryBlock& block, const AssetBytes& assets) {
    block.has_desktop = assets.desktop_screenshot.has_value();
    block.has_mobile = assets.mobile_screenshot.has_value();
    // Either picture alone is enough, so has_desktop and has_mobile still have to be tested one by
    // one.
    block.has_screenshots = block.has_desktop || block.has_mobile;
    if (block.has_desktop) block.desktop_data_url = png_data_url(*assets.desktop_screenshot);
    if (block.has_mobile) block.mobile_data_url = png_data_url(*assets.mobile_screenshot);
}

CategoryBlock category_block(ReportCategory category, const RenderInput& input,
                             const std::vector<Finding>& findings) {
    const auto position = static_cast<size_t>(category);
    // A score list that is too short to hold this category gives an unscored block instead of a
    // read past its end. The name table below has no such test, so a new category needs an entry
    // there.
    const std::optional<uint32_t> score =
        position < input.score.categories.size() ? input.score.categories[position].score : std::nullopt;
    CategoryBlock block{
        .id = category_names[position].in_markup,
        .title = category_names[position].for_readers,
        .weight = category_weight(category),
        .scored = score.has_value(),
        .color = color_of_score(score, gravest_failure(findings)),
        .blocker_note = blocker_note(category, input.sections, score.has_value()),
        .precedes_design_critique = category == ReportCategory::WebsiteSpeed,
    };
    if (score) {
        // The text keeps the score as it is, while the number is capped at 100: a score of 105
        // would give "105" and 100.
        block.score_text = std::to_string(*score);
        block.score = std::min(*score, 100U);
        block.details = detail_rows(category, input.sections);
        // Rows marked with the unmeasured class are removed, so the details list just what was
        // measured.
        std::erase_if(block.details, [](const DetailRow& row) { return row.css_class == unmeasured_class; });
        add_findings(block, findings);
    }
    // These three stand outside the test for a score, so an image supplied for an unscored
    // category is still shown.
    if (category == ReportCategory::MapVisibility) add_map(block, input);
    if (category == ReportCategory::GoogleProfile) add_reviews(block, input.sections.google_profile);
    if (category == ReportCategory::WebsiteSpeed) add_screenshots(block, input.assets);
    return block;
}

}  // namespace

FindingView FindingView::of(const Finding& finding) {
    // status_names has no entry for NotAssessed, so such findings must be filtered out before this
    // call, as add_findings does. An index past the end of either table makes at() throw.
    const Naming& status = status_names.at(static_cast<size_t>(finding.status));
    const Naming& severity = severity_names.at(static_cast<size_t>(finding.severity));
    // A passed check keeps its severity class but gets no severity label, and its advice is hidden
    // even when there is some.
    const bool passed = finding.status == FindingStatus::Pass;
    return {
        .title = finding.label,
        .evidence = finding.observation,
        .fix = finding.advice,
        .status_class = status.in_markup,
        .status_label = status.for_readers,
        .severity_class = severity.in_markup,
        .severity_label = passed ? std::nullopt : std::optional<std::string>(severity.for_readers),
        .show_evidence = !finding.observation.empty(),
        .show_fix = !passed && !finding.advice.empty(),
    };
}

std::vector<CategoryBlock> category_blocks(const RenderInput& input) {
    const std::vector<std::vector<Finding>> groups = grouped_findings(input.findings);
    std::vector<CategoryBlock> blocks;
    for (const ReportCategory category : report_categories) {
        // The group is picked by an unchecked index, so grouped_findings has to return a group for
        // each category, including those without findings.
        blocks.push_back(category_block(category, input, groups[static_cast<size_t>(category)]));
    }
    return blocks;
}

// Picks a CSS variable by score band: below 40, 40 to 59, 60 to 79, and 80 or more. The gravest
// failure matters only from 60 up: a score of 85 with a critical failure gets the medium colour,
// while 30 stays in the critical one. Without a score the failure is not looked at.
std::string color_of_score(std::optional<uint32_t> score, std::optional<FindingSeverity> gravest) {
    if (!score) return "var(--low)";
    if (*score < 40) return "var(--critical)";
    // A failed critical check is never drawn in the colours of a good score.
    if (*score < 60 || gravest == FindingSeverity::Critical) return "var(--medium)";
    return *score < 80 ? "var(--accent)" : "var(--good)";
}

}  // namespace korvalune
