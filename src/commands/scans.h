#pragma once

#include "commands/command.h"
#include "scanner/daily_usage.h"

namespace korvalune {

/// Starting, reading, cancelling and deleting scans.
Commands scan_commands();

/// For a queued or a running scan; one that has ended stays as it is.
Result<> cancel_scan_impl(AppState& app, const std::string& scan_id);
/// Only a scan that has ended.
Result<> delete_scan_impl(AppState& app, const std::string& scan_id);
Result<DailyScanInfo> get_daily_scan_info_impl(Database& db);

/// The keyword of a new scan, trimmed. It need not be one of the project's.
Result<std::string> require_keyword(std::string_view keyword);

}  // namespace korvalune
