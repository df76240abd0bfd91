/*
 * Fits a rendered report onto its sheets and prints it. `load_report` opens the HTML in a page,
 * and `settle_sheets` measures that page, compacts the sheets that run over and measures again,
 * changing the page and the HTML alike. Printing the same page afterwards therefore gives the
 * settled layout. What still does not fit comes back as `SheetOverflow` entries, which
 * `check_footers` turns into an error when the excess is too large. `left_out_fixes` uses the same
 * type for notes that are not about overflow.
 */
#include "reports/render/print.h"

#include <algorithm>
#include <set>

#include "base/text.h"
#include "reports/render/findings_order.h"
#include "reports/render/fixes.h"
#include "reports/render/report_view.h"

namespace korvalune {
namespace {

// These two decide what is compacted or reported, while `harmless_overflow_px` decides what fails:
// a reported excess of 20 px is a warning that `check_footers` lets pass.
constexpr uint32_t height_tolerance_px = 2;
constexpr uint32_t width_tolerance_px = 8;
/// A sheet's bottom padding and the spacer above it absorb this much.
constexpr uint32_t harmless_overflow_px = 48;

/// The same as rendering them compact gives: the template marks a compact sheet with this attribute alone.
constexpr std::string_view compacting_script = R"js((sheets) => {
  for (const sheet of document.querySelectorAll(".sheet[data-sheet]")) {
    if (sheets.includes(Number(sheet.dataset.sheet))) sheet.setAttribute("data-compact", "");
  }
  return true;
})js";

Result<std::vector<SheetMeasure>> measure(OfflinePage& report, std::string_view html) {
    return explain(measure_sheets(report.page, html), "report sheet measurement failed: {}");
}

// Marks the sheets in the page that is already open, which saves loading the new HTML. This holds
// only while the attribute is the sole difference between a compact sheet and a normal one.
Result<> compact_in_page(OfflinePage& report, std::span<const uint8_t> sheets) {
    Json numbers = Json::array();
    for (const uint8_t sheet : sheets) {
        numbers.push_back(sheet);
    }
    TRY(explain(as_print_result(report.page.apply(compacting_script, numbers)),
                "report sheet measurement failed: {}"));
    return {};
}

std::string clipped_footer_error(const SheetOverflow& overflow, ExportFormat format,
                                 const fs::path& destination) {
    const std::string problem =
        fmt::format("Sheet {} runs {}px past the page, clipping the contact block at the bottom of the sheet",
                    overflow.sheet, overflow.over_px);
    constexpr std::string_view advice = "Shorten that sheet's copy with report_set_section and render again.";
    if (format == ExportFormat::Html) {
        return fmt::format("{}. The HTML file was still written to {}, but treat it as a draft. {}", problem,
                           destination.string(), advice);
    }
    // With an error code `exists` does not throw; a destination that cannot be examined is treated
    // as having no earlier file.
    std::error_code unreadable;
    const std::string_view earlier_file =
        fs::exists(destination, unreadable)
            ? " A file already exists there from an earlier export; it was left untouched."
            : "";
    return fmt::format("{}, so no new PDF was written to {}.{} {}", problem, destination.string(),
                       earlier_file, advice);
}

}  // namespace

Record<SheetOverflow> SheetOverflow::record() {
    return {"SheetOverflow",
            {
                field("sheet", &SheetOverflow::sheet),
                field("over_px", &SheetOverflow::over_px),
                field("message", &SheetOverflow::message),
            }};
}

Result<OfflinePage> load_report(BrowserManager& browser, std::string_view html) {
    return load_offline_page(browser, browser.profile_folder(), html);
}

Result<SettledSheets> settle_sheets(OfflinePage& report, const RenderInput& input,
                                    const RenderOptions& options, std::string html) {
    std::vector<SheetMeasure> measures = TRY(measure(report, html));
    RenderOptions tightened = options;
    // Replaces whatever `compact` the options held with the sheets that the measurement picked.
    // When it picks none, the HTML is returned as it came.
    tightened.compact = decide_compact(measures);
    if (!tightened.compact.empty()) {
        html = TRY(explain(render_report_with(input, tightened), "report render failed: {}"));
        // The page and the new HTML have to be compacted with the same list, since both are used
        // by the next measurement. That measurement is needed because the first one describes the
        // looser layout. There is no second round of compacting: what is still too tall becomes a
        // warning.
        TRY(compact_in_page(report, tightened.compact));
        measures = TRY(measure(report, html));
    }
    return SettledSheets{std::move(html), overflow_warnings(measures), tightened.compact};
}

std::vector<uint8_t> decide_compact(std::span<const SheetMeasure> measures) {
    // The set drops repeated sheets and puts the numbers in ascending order.
    std::set<uint8_t> sheets;
    for (const SheetExcess& excess : overflowing(measures, height_tolerance_px)) {
        sheets.insert(excess.sheet);
    }
    return {sheets.begin(), sheets.end()};
}

std::vector<SheetOverflow> overflow_warnings(std::span<const SheetMeasure> measures) {
    std::vector<SheetOverflow> warnings;
    for (const auto& [sheet, pixels] : overflowing(measures, height_tolerance_px)) {
        warnings.push_back(
            {sheet, pixels,
             fmt::format("Sheet {} runs {}px past the page; shorten its text.", sheet, pixels)});
    }
    // Sideways overflow is recorded with 0 px, because `over_px` stands for height. Such an entry
    // is a warning only and can never make `check_footers` fail.
    for (const SheetExcess& excess : horizontally_overflowing(measures, width_tolerance_px)) {
        warnings.push_back(
            {excess.sheet, 0,
             fmt::format("Sheet {} content runs past the right edge; shorten the longest word or link.",
                         excess.sheet)});
    }
    return warnings;
}

std::vector<SheetOverflow> left_out_fixes(const RenderInput& input, const RenderOptions& options) {
    std::vector<SheetOverflow> notes;
    // The full report prints every fix, so there is nothing to note.
    if (!options.leave_behind) return notes;
    const uint8_t sheet_of_fixes = LeaveBehindSheets(prints_map_sheet(input), false).fixes;
    const auto note = [&](size_t number, std::string_view list, std::string_view title) {
        notes.push_back(
            {sheet_of_fixes, 0,
             fmt::format("Sheet {} leaves out fix {} of {} (\"{}\"): the leave-behind has room for "
                         "{} fixes, and the full report prints them all.",
                         sheet_of_fixes, number, list, title, fixes_on_a_leave_behind)});
    };
    // The sheets take their fixes from the plan, and from the checks where there is none.
    const std::vector<FixPlanView> plan =
        std::ranges::count(options.omit, "fix_plan") > 0 ? std::vector<FixPlanView>() : fix_plan_view(input);
    // A plan replaces the checks entirely: even one short enough to lose nothing returns here,
    // with no notes. The loop starts at the first entry beyond the room on the sheets, so it does
    // not run for a short plan.
    if (!plan.empty()) {
        for (size_t index = fixes_on_a_leave_behind; index < plan.size(); ++index)
            note(plan[index].number, "the fix plan", plan[index].gap);
        return notes;
    }
    const std::vector<Finding> fixable = findings_with_a_fix(input.findings);
    for (size_t index = fixes_on_a_leave_behind; index < fixable.size(); ++index)
        note(index + 1, "the checks with a fix", fix_title(fixable[index]));
    return notes;
}

Result<> check_footers(std::span<const SheetOverflow> overflow, ExportFormat format,
                       const fs::path& destination) {
    // Stops at the first entry over the limit. An excess of 48 px still passes and 49 px fails.
    for (const SheetOverflow& entry : overflow) {
        if (entry.over_px > harmless_overflow_px)
            return fail(clipped_footer_error(entry, format, destination));
    }
    return {};
}

Result<std::string> print_pdf(OfflinePage& report) {
    return explain(as_print_result(report.page.print_to_pdf()), "report PDF print failed: {}");
}

// Counts page objects by searching the raw bytes for one exact spelling, so pages that are written
// differently or stored compressed are not seen. Finding none therefore gives no value rather than
// zero.
std::optional<uint64_t> count_pdf_pages(std::string_view pdf) {
    constexpr std::string_view marker = "/Type /Page";
    uint64_t pages = 0;
    for (size_t found = pdf.find(marker); found != pdf.npos; found = pdf.find(marker, found + 1)) {
        // "/Type /Pages" is the list of them.
        const size_t next = found + marker.size();
        // The character after the marker decides: `/Type /Page/Parent` counts, while `/Type
        // /Pages` goes on with a letter and does not. A marker at the very end of the data is not
        // counted either.
        if (next < pdf.size() && !is_ascii_letter_or_digit(static_cast<unsigned char>(pdf[next]))) ++pages;
    }
    return pages > 0 ? std::optional(pages) : std::nullopt;
}

}  // namespace korvalune
