/*
 * Builds the view that the templates print. The category blocks and the fix plan come first, the
 * leave-behind's share is made from them, and score, branding and extras are filled in afterwards;
 * the close reads the leave-behind's share, so that order matters. The leave-behind also carries a
 * second set of fixes made from the findings, which `drop_fix_plan` switches to when the plan is
 * omitted after the build.
 */
#include "reports/render/report_view.h"

#include <algorithm>
#include <span>

#include "base/text.h"
#include "reports/render/findings_order.h"
#include "reports/render/fonts.h"
#include "reports/render/formatting.h"
#include "reports/render/verdicts.h"

namespace korvalune {
namespace {

// Plain prose that nothing here derives from the scoring: the count of seven, the start at 100 and
// the half weight of warnings must be edited by hand when the scoring changes.
constexpr char methodology_text[] =
    "Methodology: the overall score is a weighted average of the seven category scores (weights shown beside "
    "each category). Map Visibility is scored directly from the grid measurements (top-3 share, found rate, "
    "average rank). Other categories start at 100 and lose points for failed checks; warnings count half. "
    "Categories with no collected data are excluded from the average rather than scored as zero. Results "
    "reflect a single automated scan and can change as listings and the website change.";

std::vector<FixCard> cards_from(std::span<const Finding> fixable) {
    std::vector<FixCard> cards;
    uint32_t number = 0;
    // `first` needs a count within the span, hence the minimum; an empty list gives no cards.
    for (const Finding& finding : fixable.first(std::min(fixable.size(), fixes_on_a_leave_behind))) {
        const FindingView shown = FindingView::of(finding);
        cards.push_back({.title = fix_title(finding),
                         .fix = shown.fix,
                         .severity_class = shown.severity_class,
                         .severity_label = shown.severity_label,
                         .number = ++number});
    }
    return cards;
}

std::vector<FixCard> cards_from(std::span<const FixPlanView> plan) {
    std::vector<FixCard> cards;
    for (const FixPlanView& item : plan.first(std::min(plan.size(), fixes_on_a_leave_behind))) {
        // Keeps the plan's own numbers instead of counting afresh, and fills the effect where the
        // cards from findings fill the severity.
        cards.push_back({.title = item.gap, .fix = item.fix, .effect = item.effect, .number = item.number});
    }
    return cards;
}

/// Says so when the cards are not all of them, and claims nothing of the areas that were not measured.
/// It counts the fixes as the full report prints them, warnings with advice among them.
std::string fallback_fix_heading(size_t fixes, bool all_measured) {
    if (fixes == 0)
        return all_measured ? "Nothing needs urgent attention" : "Nothing failed where we could check";
    // The limit itself still counts as complete: with a limit of n, n fixes get this heading and n
    // + 1 get the one below, which names both numbers.
    if (fixes <= fixes_on_a_leave_behind) return "The fixes, in order";
    return fmt::format("The first {} of {} fixes, in order", fixes_on_a_leave_behind, fixes);
}

// `map` has to be the map's category block and `plan` the one that the view holds. The fallbacks
// are filled in even when there is a plan, because `drop_fix_plan` has only the view to work from
// and no findings.
LbView leave_behind_view(const RenderInput& input, const CategoryBlock& map,
                         const std::vector<FixPlanView>& plan) {
    const std::vector<Finding> failing = failing_findings(input.findings);
    // Not the same list as `failing`: the cards and their heading come from this one, the copy and
    // the first fix from the other.
    const std::vector<Finding> fixable = findings_with_a_fix(input.findings);
    const std::optional<std::string>& leader_grid = input.assets.competitor_grid;
    const bool all_measured = input.score.assessed_categories >= input.score.total_categories;
    LbView view{
        .copy = LbCopy::build(input, failing),
        .you_grid_data_url = map.grid_data_url,
        .leader_grid_data_url = leader_grid ? png_data_url(*leader_grid) : "",
        .has_you_grid = map.has_grid,
        .has_leader_grid = leader_grid.has_value(),
        .fallback_fix_cards = cards_from(fixable),
        .fallback_fix_heading = fallback_fix_heading(fixable.size(), all_measured),
        .fallback_first_fix = derived_first_fix(failing, input.sections.map_visibility),
        .ai_label = "Written for this report",
        .all_measured = all_measured,
        .map_measured = is_map_assessed(input),
        .has_map_sheet = prints_map_sheet(input),
    };
    // Figures stand in only for a measured map without a picture. With a picture, or with nothing
    // measured, the list stays empty.
    if (view.map_measured && !view.has_you_grid) view.map_figures = map.details;
    // Cards and heading test the same condition, so that a heading for the plan does not end up
    // over cards made from findings.
    view.fix_cards = plan.empty() ? view.fallback_fix_cards : cards_from(plan);
    view.fix_heading = plan.empty() ? view.fallback_fix_heading : "What we would fix first";
    return view;
}

// Three cases: with no area assessed the report is neither scored nor partial, with some it is
// both, and with all it is scored and has no coverage note.
void add_score(ReportView& view, const ReportScore& score, const std::vector<Finding>& findings) {
    const bool complete = score.assessed_categories >= score.total_categories;
    view.score = score.overall;
    view.scored = score.assessed_categories > 0;
    view.partial = view.scored && !complete;
    // Without a score the colour is asked for with no value, so that the number left in `overall`
    // is not taken for a result. The gravest failure is passed along in either case.
    view.score_color =
        color_of_score(view.scored ? std::optional(score.overall) : std::nullopt, gravest_failure(findings));
    if (!complete) {
        view.coverage_note = fmt::format("{}{} of {} measured", view.scored ? "Partial review: " : "",
                                         score.assessed_categories, counted(score.total_categories, "area"));
    }
}

void add_branding(ReportView& view, const RenderInput& input) {
    // Only a data URL is taken, as the document must load nothing from outside; for another kind
    // of address the report has no logo.
    view.has_logo = input.white_label_logo && input.white_label_logo->starts_with("data:");
    if (view.has_logo) view.logo_data_url = *input.white_label_logo;

    view.contact_name = non_blank(input.contact_name).value_or("");
    view.contact_phone = input.contact_phone.value_or("");
    view.contact_url = input.contact_url.value_or("");
    view.has_contact_name = !view.contact_name.empty();
    view.has_contact_phone = input.contact_phone.has_value();
    view.has_contact_url = contact_link(input).has_value();
    view.has_contact = input.contact_name || input.contact_phone || view.has_contact_url;
    // Needs `view.lb` to be filled in already: the steps of the close depend on whether there are
    // fix cards and whether all areas were measured.
    if (view.has_contact) view.close = CloseView::of(input, !view.lb.fix_cards.empty(), view.lb.all_measured);
}

void add_extras(ReportView& view, const ReportExtras& extras) {
    // An extra that is absent leaves its optional empty, which is also the state that omitting the
    // block produces.
    if (extras.ai) view.design_critique = copy_lines(extras.ai->design_critique);
    if (extras.market) view.market = MarketView::of(*extras.market);
    if (extras.money) view.money = MoneyView::of(*extras.money);
}

}  // namespace

ReportView ReportView::build(const RenderInput& input) {
    ReportView view{
        .scan_date = display_date(input.meta.report_date),
        .business_name = input.meta.business_name,
        .keyword = input.meta.keyword,
        .top_competitor = input.meta.top_competitor.value_or(""),
        .methodology = methodology_text,
        .categories = category_blocks(input),
        .fix_plan = fix_plan_view(input),
        .fonts_css = korvalune::fonts_css(),
        .has_top_competitor = input.meta.top_competitor.has_value(),
    };
    // Relies on `category_blocks` returning at least one block, with the map's block first.
    // `view.fix_plan` must be set by now, or the leave-behind would take the fallback cards.
    view.lb = leave_behind_view(input, view.categories.front(), view.fix_plan);
    add_score(view, input.score, input.findings);
    add_branding(view, input);
    add_extras(view, input.extras);
    return view;
}

bool prints_map_sheet(const RenderInput& input) {
    // Either is enough: a picture without measured points still gets a sheet, and so do measured
    // points without a picture, which then shows the figures.
    return is_map_assessed(input) || input.assets.grid.has_value();
}

bool ReportView::is_compact(uint8_t sheet) const {
    return std::ranges::count(compact, sheet) > 0;
}

// Changes the parts that were derived from the plan together: cards, heading, the first fix named
// in the copy, and the steps of the close.
void ReportView::drop_fix_plan() {
    fix_plan.clear();
    lb.fix_cards = lb.fallback_fix_cards;
    lb.fix_heading = lb.fallback_fix_heading;
    lb.copy.set_first_fix(lb.fallback_first_fix);
    // Comes after the cards are replaced, because it asks whether any are left: a plan with three
    // items over findings without advice leaves none, and the steps must reflect that. A close
    // that was already removed is not brought back.
    if (close) close->steps = follow_up_steps(!lb.fix_cards.empty(), lb.all_measured);
}

}  // namespace korvalune
