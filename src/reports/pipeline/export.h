#pragma once

#include <stop_token>

#include "db/database.h"
#include "platform/folders.h"
#include "reports/render/print.h"

namespace korvalune {

struct ExportRequest {
    std::string report_id;
    std::string format;               ///< "html" or "pdf".
    std::optional<std::string> path;  ///< By default a dated name in Downloads.
    RenderOptions options;
};

struct ExportOutcome {
    fs::path path;
    /// Of a PDF its pages, of a leave-behind in HTML its sheets.
    std::optional<uint64_t> pages;
    std::vector<SheetOverflow> overflow;
    std::vector<uint8_t> compacted;
    /// False when a leave-behind had to be written as HTML without being measured.
    bool overflow_checked = true;
};

/// Writes a complete report to a file. Only the full report as HTML needs no browser. A failure leaves an
/// older file as it was, except that a leave-behind which does not fit is still written as HTML, as a draft.
Result<ExportOutcome> export_report_impl(Database& db, const Folders& folders, const ExportRequest& request,
                                         const std::stop_token& stop);

}  // namespace korvalune
