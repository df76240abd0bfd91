#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/render/offline_page.h"
#include "reports/render/render.h"
#include "reports/render/sheet_measure.h"

/// Fitting a rendered report to paper, and printing it. Call these inside `with_print_browser`. A report is
/// loaded once, and measured, compacted and printed in that one page.
namespace korvalune {

/// A warning about a sheet whose content still runs past its edge.
struct SheetOverflow {
    uint8_t sheet = 0;
    uint32_t over_px = 0;  ///< Past the bottom; 0 when it runs past the right edge.
    std::string message;

    static Record<SheetOverflow> record();
};

struct SettledSheets {
    std::string html;
    std::vector<SheetOverflow> overflow;  ///< Those past the bottom first.
    std::vector<uint8_t> compacted;       ///< Ascending.
};

/// A rendered report in a new page of the print browser; its temporary file goes into the browser's profile
/// folder and is gone with the page.
Result<OfflinePage> load_report(BrowserManager& browser, std::string_view html);

/// `html` is the leave-behind as `render_report_with` made it from the same input and options, and `report`
/// shows it. Sheets that run over are rendered again in their compact form, once, and take that form in the
/// page too; what then still runs over becomes a warning.
Result<SettledSheets> settle_sheets(OfflinePage& report, const RenderInput& input,
                                    const RenderOptions& options, std::string html);

std::vector<uint8_t> decide_compact(std::span<const SheetMeasure> measures);
std::vector<SheetOverflow> overflow_warnings(std::span<const SheetMeasure> measures);

/// One entry, with `over_px` 0, for each fix that the leave-behind has no room for: of the fix plan, or of
/// the failed checks that stand in for a plan that is missing or left out.
std::vector<SheetOverflow> left_out_fixes(const RenderInput& input, const RenderOptions& options);

enum class ExportFormat { Html, Pdf };

/// Fails when a sheet runs over so far that its contact block is cut off. The text tells the caller that an
/// HTML file was written as a draft, or that no PDF was: check after writing the one, before printing the
/// other.
Result<> check_footers(std::span<const SheetOverflow> overflow, ExportFormat format,
                       const fs::path& destination);

/// The bytes of the PDF file, printed from the page as it stands.
Result<std::string> print_pdf(OfflinePage& report);

/// None when no page object can be found.
std::optional<uint64_t> count_pdf_pages(std::string_view pdf);

}  // namespace korvalune
