#pragma once

#include "commands/command.h"
#include "models/dashboard.h"
#include "scanner/daily_usage.h"

namespace korvalune {

/// Starting, reading, cancelling and deleting scans.
Commands scan_commands();

/// These read the final status that the engine holds for a scan whose row could not take it yet.
Result<std::optional<Scan>> get_scan_impl(AppState& app, const std::string& scan_id);
Result<std::vector<Scan>> get_project_scans_impl(AppState& app, const std::string& project_id);
Result<ProjectDashboard> get_project_dashboard_impl(AppState& app, const std::string& project_id);

/// For a queued or a running scan; one that has ended stays as it is.
Result<> cancel_scan_impl(AppState& app, const std::string& scan_id);
/// Only a scan that has ended.
Result<> delete_scan_impl(AppState& app, const std::string& scan_id);
Result<DailyScanInfo> get_daily_scan_info_impl(Database& db);

/// The keyword of a new scan, trimmed. It need not be one of the project's.
Result<std::string> require_keyword(std::string_view keyword);

}  // namespace korvalune
