/*
 * Renders a report to HTML in a fixed order: the view is built from the input, theme and compact
 * sheets are set, omitted blocks are removed, and only then is the view turned into template
 * values, because the sheet numbers depend on what is left. `RenderOptions::parse` checks a
 * caller's words beforehand, against the same table of blocks that the removal walks.
 */
#include "reports/render/render.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "embedded/report_templates.h"
#include "reports/render/html_template.h"
#include "reports/render/report_view.h"

namespace korvalune {
namespace {

struct OmittableBlock {
    std::string_view name;
    void (*remove)(ReportView& view);
};

// A row added here is both accepted by `check_omittable` and acted on by `render_report_with`. The
// fix plan has its own method, since clearing the list alone would leave cards and follow-up steps
// that were made from it.
constexpr std::array<OmittableBlock, 5> omittable_blocks{{
    {"design_critique", [](ReportView& view) { view.design_critique.reset(); }},
    {"fix_plan", [](ReportView& view) { view.drop_fix_plan(); }},
    {"market", [](ReportView& view) { view.market.reset(); }},
    {"money", [](ReportView& view) { view.money.reset(); }},
    {"close", [](ReportView& view) { view.close.reset(); }},
}};

Result<> check_omittable(std::string_view name) {
    std::vector<std::string_view> names;
    for (const OmittableBlock& block : omittable_blocks) {
        if (block.name == name) return {};
        names.push_back(block.name);
    }
    return fail(R"(cannot omit "{}"; omittable blocks: {})", name, join(names, ", "));
}

/// A template cannot ask the view a question, so it is handed each sheet's number and whether it is compact.
Json template_values(const ReportView& view) {
    Json values(view);
    // Reads `view.close` after the omissions, so an omitted close gets number 0 just as a missing
    // contact does.
    const LeaveBehindSheets sheets(view.lb.has_map_sheet, view.close.has_value());
    const std::pair<std::string_view, uint8_t> numbered[] = {
        {"story", sheets.story}, {"map", sheets.map}, {"fixes", sheets.fixes}, {"close", sheets.close}};
    for (const auto& [name, number] : numbered) {
        values.set(fmt::format("{}_sheet", name), number);
        // A sheet numbered 0 is not printed and so is not compact, even if the list holds a 0.
        values.set(fmt::format("{}_compact", name), number > 0 && view.is_compact(number));
    }
    return values;
}

const HtmlTemplate& template_for(const RenderOptions& options) {
    // Both templates are built at the first call, whichever is asked for, and then shared; C++
    // guards such statics when threads arrive together.
    static const HtmlTemplate full_report(report_templates(), "full-report.html");
    static const HtmlTemplate leave_behind(report_templates(), "leave-behind.html");
    return options.leave_behind ? leave_behind : full_report;
}

}  // namespace

LeaveBehindSheets::LeaveBehindSheets(bool has_map, bool has_close) {
    // Default member values are set before this body runs, so `story` is already 1. With a map and
    // a close the sheets are 1, 2, 3, 4; without the map, `fixes` is 2, `close` is 3 and `map`
    // stays 0.
    uint8_t printed = story;
    if (has_map) map = ++printed;
    fixes = ++printed;
    if (has_close) close = ++printed;
}

Result<RenderOptions> RenderOptions::parse(const std::optional<std::string>& mode,
                                           const std::optional<std::string>& theme,
                                           const std::vector<std::string>& omit) {
    // "summary" is accepted as a second word for the leave-behind. An absent mode or theme equals
    // none of these words, and so falls through to full and dark.
    const bool leave_behind = mode == "leave_behind" || mode == "summary";
    const bool light = theme == "light";
    if (mode && !leave_behind && mode != "full") {
        return fail(R"(mode must be "full" or "leave_behind", got "{}")", *mode);
    }
    if (theme && !light && theme != "dark")
        return fail(R"(theme must be "dark" or "light", got "{}")", *theme);
    if (light && leave_behind) return fail(R"(the light theme is available for mode "full" only)");
    for (const std::string& name : omit) {
        TRY(check_omittable(name));
    }
    return RenderOptions{.omit = omit, .leave_behind = leave_behind, .light = light};
}

Result<std::string> render_report_with(const RenderInput& input, const RenderOptions& options) {
    ReportView view = ReportView::build(input);
    view.theme = options.light ? "light" : "dark";
    view.compact = options.compact;
    for (const OmittableBlock& block : omittable_blocks) {
        // A name given twice does no harm, as the table is walked and not the caller's list.
        if (std::ranges::count(options.omit, block.name) > 0) block.remove(view);
    }
    return explain(template_for(options).render(template_values(view)), "report template error: {}");
}

}  // namespace korvalune
