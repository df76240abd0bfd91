#include "commands/scans.h"

#include "base/text.h"
#include "commands/lookups.h"
#include "db/database.h"
#include "scanner/scan_engine.h"

namespace korvalune {
namespace {

Result<std::string> start_scan(AppState& app, const std::string& project_id, const std::string& keyword) {
    const Project project = TRY(require_project(app.db, project_id));
    const std::string trimmed = TRY(require_keyword(keyword));
    const AppSettings settings = TRY(app.db.get_settings());
    return app.engine.enqueue_scan(project, trimmed, settings, ScanOrigin::Gui);
}

Result<std::vector<WrittenScanResult>> get_scan_results(Database& db, const std::string& scan_id) {
    return db.get_written_scan_results(scan_id);
}

}  // namespace

Result<std::optional<Scan>> get_scan_impl(AppState& app, const std::string& scan_id) {
    std::optional<Scan> scan = TRY(app.db.get_scan(scan_id));
    if (scan) scan = app.engine.with_unstored_end(std::move(*scan));
    return scan;
}

Result<std::vector<Scan>> get_project_scans_impl(AppState& app, const std::string& project_id) {
    return app.engine.with_unstored_ends(TRY(app.db.get_scans_by_project(project_id)));
}

Result<ProjectDashboard> get_project_dashboard_impl(AppState& app, const std::string& project_id) {
    TRY(require_project(app.db, project_id));
    ProjectDashboard dashboard = TRY(app.db.get_project_dashboard(project_id));
    dashboard.scans = app.engine.with_unstored_ends(std::move(dashboard.scans));
    return dashboard;
}

Result<std::string> require_keyword(std::string_view keyword) {
    std::optional<std::string> trimmed = non_blank(keyword);
    if (!trimmed) return fail("Keyword is required");
    return std::move(*trimmed);
}

Result<> cancel_scan_impl(AppState& app, const std::string& scan_id) {
    const std::optional<Scan> scan = TRY(app.db.get_scan(scan_id));
    if (scan) return app.engine.cancel_scan(scan_id, scan->completed_points);
    if (!app.engine.scan_exists(scan_id)) return fail("Scan not found");
    app.engine.cancel_queued_scan(scan_id);
    return {};
}

Result<> delete_scan_impl(AppState& app, const std::string& scan_id) {
    if (app.engine.scan_exists(scan_id))
        return fail("This scan is running or queued. Cancel it before deleting.");
    if (!TRY(app.db.delete_scan(scan_id))) return fail("Scan not found");
    return {};
}

Result<DailyScanInfo> get_daily_scan_info_impl(Database& db) {
    return daily_scan_info(TRY(db.count_scans_today()));
}

Commands scan_commands() {
    return {
        command("start_scan", start_scan, "projectId", "keyword"),
        command("get_scan", get_scan_impl, "scanId"),
        command("get_project_scans", get_project_scans_impl, "projectId"),
        command("get_scan_results", get_scan_results, "scanId"),
        command("get_project_dashboard", get_project_dashboard_impl, "projectId"),
        command("get_daily_scan_info", get_daily_scan_info_impl),
        command("cancel_scan", cancel_scan_impl, "scanId"),
        command("cancel_queued_scan", cancel_scan_impl, "scanId"),
        command("delete_scan", delete_scan_impl, "scanId"),
    };
}

}  // namespace korvalune
