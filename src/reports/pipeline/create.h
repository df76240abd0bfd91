#pragma once

#include "db/database.h"

/// A report is about one business in one completed scan. Creating it stores its row and queues its job; when
/// either is refused, nothing is left behind.
namespace korvalune {

class ScanEngine;

/// Always a new report.
Result<ReportRecord> create_report_kind_impl(Database& db, ScanEngine& engine, const std::string& scan_id,
                                             std::string_view place_id, ReportKind kind);

/// A new report only when that scan and business have none that is unfinished or complete.
Result<ProspectReport> create_prospect_report_idempotent(Database& db, ScanEngine& engine,
                                                         const std::string& scan_id,
                                                         std::string_view place_id);

Result<> require_completed(const Scan& scan);

}  // namespace korvalune
