/*
 * Measures the sheets of a loaded report and finds those whose content is larger than their box. A
 * script in the page returns the sizes as JSON, which is parsed by way of `SheetMeasure::record`
 * and checked against the number of sheets in the HTML before it is handed on. The overflow
 * functions then work on those numbers alone and need no page.
 */
#include "reports/render/sheet_measure.h"

#include "base/text.h"
#include "reports/render/offline_page.h"

namespace korvalune {
namespace {

// The keys must match the field names in `SheetMeasure::record`, or parsing fails. A browser
// reports a scroll size no smaller than the client size, so a sheet with room to spare shows equal
// numbers and not how much is free.
constexpr std::string_view measuring_script =
    R"js(Array.from(document.querySelectorAll(".sheet"), (sheet) => ({
  sheet: Number(sheet.dataset.sheet),
  scroll: sheet.scrollHeight,
  client: sheet.clientHeight,
  sw: sheet.scrollWidth,
  cw: sheet.clientWidth,
})))js";

auto unusable(const std::string& reason) {
    return fail("report chrome print params invalid: {}", reason);
}

Result<Json> run_measuring_script(Page& page) {
    BrowserResult<Json> value = page.evaluate(measuring_script);
    // A script that threw and one that gave no value get messages of their own; other errors, and
    // the value itself, pass through `as_print_result`.
    if (!value && value.error().kind == BrowserError::Kind::ScriptThrew) {
        return unusable("sheet measurement JS threw: " + value.error().message);
    }
    if (!value && value.error().kind == BrowserError::Kind::NoValue) {
        return unusable(fmt::format("no by-value sheet measures ({})", value.error().message));
    }
    return as_print_result(std::move(value));
}

Result<std::vector<SheetMeasure>> parse_sheet_measures(const Json& value) {
    Result<std::vector<SheetMeasure>> measures = from_json<std::vector<SheetMeasure>>(value);
    if (!measures) return unusable("sheet measures: unexpected shape");
    return measures;
}

// Compares counts, not sheet numbers. Without this check a sheet absent from the page's answer
// would look like one that fits. No markers and no measures agree, and give an empty list.
Result<> verify_sheet_measures_complete(std::string_view html, std::span<const SheetMeasure> measures) {
    const size_t markers = count_sheets(html);
    if (markers == measures.size()) return {};
    return unusable(
        fmt::format("torn sheet measurement: the HTML has {} data-sheet marker(s) but the page reported {}",
                    markers, measures.size()));
}

// The member pointers choose the direction, so height and width share one rule.
std::vector<SheetExcess> excesses(std::span<const SheetMeasure> measures, uint32_t SheetMeasure::*content,
                                  uint32_t SheetMeasure::*box, uint32_t tolerance) {
    std::vector<SheetExcess> found;
    for (const SheetMeasure& measure : measures) {
        // Widened to 64 bits, as box plus tolerance could wrap around in 32 and make a huge box
        // look too small.
        const uint64_t limit = uint64_t{measure.*box} + tolerance;
        // Content that just reaches the limit still fits. With a box of 1000 and a tolerance of 2,
        // content of 1002 is not reported and content of 1010 gives 8. The difference is positive
        // and no larger than the content, so the cast loses nothing.
        if (measure.*content > limit)
            found.push_back({measure.sheet, static_cast<uint32_t>(measure.*content - limit)});
    }
    return found;
}

}  // namespace

Record<SheetMeasure> SheetMeasure::record() {
    return {"SheetMeasure",
            {
                field("sheet", &SheetMeasure::sheet),
                field("scroll", &SheetMeasure::scroll),
                field("client", &SheetMeasure::client),
                field("sw", &SheetMeasure::sw),
                field("cw", &SheetMeasure::cw),
            }};
}

Result<std::vector<SheetMeasure>> measure_sheets(Page& page, std::string_view html) {
    const Json value = TRY(run_measuring_script(page));
    std::vector<SheetMeasure> measures = TRY(parse_sheet_measures(value));
    TRY(verify_sheet_measures_complete(html, measures));
    return measures;
}

size_t count_sheets(std::string_view html) {
    // The text before the first marker is a piece too, so two markers split the document into
    // three pieces, and one is taken off.
    return split(html, R"(data-sheet=")").size() - 1;
}

std::vector<SheetExcess> overflowing(std::span<const SheetMeasure> measures, uint32_t tolerance) {
    return excesses(measures, &SheetMeasure::scroll, &SheetMeasure::client, tolerance);
}

std::vector<SheetExcess> horizontally_overflowing(std::span<const SheetMeasure> measures,
                                                  uint32_t tolerance) {
    return excesses(measures, &SheetMeasure::sw, &SheetMeasure::cw, tolerance);
}

}  // namespace korvalune
