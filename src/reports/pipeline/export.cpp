/*
 * Turns a complete report into an HTML or PDF file. The request is checked and the render input
 * built first; one Export then carries the HTML, and what is learned about its sheets, through to
 * the written file. A leave-behind is also settled in a browser, which can replace the HTML, so
 * counting, printing and writing come after that. The PDF path needs the browser and fails without
 * it, whereas the HTML path carries on unmeasured.
 */
#include "reports/pipeline/export.h"

#include <algorithm>
#include <iterator>

#include "base/log.h"
#include "browser/print_browser.h"
#include "exports/file_names.h"
#include "exports/path_gate.h"
#include "reports/pipeline/render_input.h"
#include "reports/pipeline/stored.h"

namespace korvalune {
namespace {

/// One export on its way from the render input to the file.
class Export {
public:
    // The database and the options are held by reference and must outlive the export; the input is
    // moved in.
    Export(Database& db, RenderInput input, const RenderOptions& options, fs::path destination,
           std::stop_token stop)
        : db_(db),
          input_(std::move(input)),
          options_(options),
          stop_(std::move(stop)),
          outcome_{std::move(destination)} {}

    Result<ExportOutcome> as_html() {
        html_ = TRY(render_report_with(input_, options_));
        if (options_.leave_behind) {
            settle_if_possible();
            note_left_out_fixes();
            // Counted after settling, which may have put other HTML in place of the first
            // rendering.
            outcome_.pages = count_sheets(html_);
        }
        TRY(explain(write_file(outcome_.path, html_, FileAccess::Usual, stop_),
                    "failed to write report HTML: {}"));
        // Checked only after the write, so a leave-behind whose footers do not fit fails the call
        // but leaves its draft on disk.
        TRY(check_footers(outcome_.overflow, ExportFormat::Html, outcome_.path));
        return outcome_;
    }

    Result<ExportOutcome> as_pdf() {
        html_ = TRY(explain(render_report_with(input_, options_), "report render failed: {}"));
        const AppSettings settings = TRY(explain(db_.get_settings(), "database error loading settings: {}"));
        // Declared outside the callback because the page and its browser live only inside it,
        // while the bytes are written after the browser has gone.
        std::string pdf;
        TRY(with_print_browser(settings.chrome_path, {}, stop_, [&](BrowserManager& browser) -> Result<> {
            OfflinePage report = TRY(explain(load_report(browser, html_), "report PDF print failed: {}"));
            if (options_.leave_behind) {
                TRY(settle(report));
                // Must follow settle, which replaces the overflow list and would wipe out anything
                // added earlier.
                note_left_out_fixes();
            }
            // Unlike in HTML, this comes before printing and writing, so a refused PDF never
            // reaches the destination.
            TRY(check_footers(outcome_.overflow, ExportFormat::Pdf, outcome_.path));
            pdf = TRY(print_pdf(report));
            return {};
        }));
        TRY(explain(write_file(outcome_.path, pdf, FileAccess::Usual, stop_),
                    "failed to write report PDF: {}"));
        outcome_.pages = count_pdf_pages(pdf);
        return outcome_;
    }

private:
    // The outcome and the HTML change only once settling has succeeded; a failure leaves the first
    // rendering whole for the HTML export to write.
    Result<> settle(OfflinePage& report) {
        SettledSheets settled = TRY(settle_sheets(report, input_, options_, html_));
        html_ = std::move(settled.html);
        outcome_.overflow = std::move(settled.overflow);
        outcome_.compacted = std::move(settled.compacted);
        return {};
    }

    /// They belong with the sheets that run over: in both cases the printed sheet lacks what the report
    /// holds.
    void note_left_out_fixes() {
        std::ranges::move(left_out_fixes(input_, options_), std::back_inserter(outcome_.overflow));
    }

    // Any failure here, even to launch the browser, is only logged and marked in the outcome.
    // Settings that cannot be read give way to the defaults.
    void settle_if_possible() {
        const auto chrome_path = db_.get_settings().value_or(AppSettings()).chrome_path;
        const Result<> settled =
            with_print_browser(chrome_path, {}, stop_, [this](BrowserManager& browser) -> Result<> {
                OfflinePage report =
                    TRY(explain(load_report(browser, html_), "report sheet measurement failed: {}"));
                return settle(report);
            });
        if (settled) return;
        print_diagnostic("[ReportExport] leave-behind overflow check degraded to unchecked: {}",
                         settled.error());
        outcome_.overflow_checked = false;
    }

    Database& db_;
    const RenderInput input_;
    const RenderOptions& options_;
    const std::stop_token stop_;
    std::string html_;
    ExportOutcome outcome_;
};

}  // namespace

Result<ExportOutcome> export_report_impl(Database& db, const Folders& folders, const ExportRequest& request,
                                         const std::stop_token& stop) {
    const std::string& format = request.format;
    // Refused before the report is loaded. The final choice relies on this: whatever is not "pdf"
    // there must be "html".
    if (format != "html" && format != "pdf")
        return fail("unknown export format '{}' (expected 'html' or 'pdf')", format);
    const ReportRecord report = TRY(load_complete_report(db, request.report_id, "exporting"));
    const fs::path usual_path =
        folders.downloads / report_file_name(report.business_name, format, std::chrono::system_clock::now());
    // The default path passes through the same validation as one given by the caller, and its
    // result is the path that is written.
    fs::path destination = TRY(validate_export_path(folders, request.path.value_or(usual_path), format));

    RenderInput input = TRY(build_render_input(db, folders.data, report));
    Export job(db, std::move(input), request.options, std::move(destination), stop);
    return format == "pdf" ? job.as_pdf() : job.as_html();
}

}  // namespace korvalune
