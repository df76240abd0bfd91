/*
 * Keeps rows that tie each scan to its local day, for the daily count, and rows of API use with
 * their cost, for the spend summary. A cost reported again for a scan goes through the upsert,
 * which rewrites what that scan already has and uses the plain insert only when nothing matched.
 */
#include "base/time.h"
#include "db/connection.h"

namespace korvalune {
namespace {

std::string local_date_today() {
    return format_local("%Y-%m-%d", std::chrono::system_clock::now());
}

// The order must match the six columns that get_spend_summary selects.
void read_spend(Row& row, SpendSummary& spend) {
    row.read(spend.total_usd, spend.month_usd, spend.last_scan_usd, spend.scan_count, spend.mode,
             spend.enabled);
}

}  // namespace

Result<> Database::record_scan_usage(const std::string& scan_id, ScanOrigin origin) {
    return run([&](Connection& db) {
        db.execute("INSERT OR IGNORE INTO scan_usage (scan_id, scan_date, origin) VALUES (?1, ?2, ?3)",
                   scan_id, local_date_today(), origin);
    });
}

Result<int64_t> Database::count_scans_today() {
    return run([](Connection& db) {
        return db.one(read_value<int64_t>, "SELECT COUNT(*) FROM scan_usage WHERE scan_date = ?1",
                      local_date_today());
    });
}

Result<> Database::insert_api_usage(const ApiUsage& usage) {
    return run([&](Connection& db) {
        // The scan id serves twice: it is stored, and it looks up the project. An id that scans
        // does not hold gives a NULL project.
        db.execute(R"sql(
            INSERT INTO api_usage (created_at, provider, mode, scan_id, points, cost_usd, project_id)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, (SELECT project_id FROM scans WHERE id = ?4)))sql",
                   now_rfc3339(), usage.provider, usage.mode, usage.scan_id, usage.points, usage.cost_usd);
    });
}

Result<> Database::upsert_api_usage_for_scan(const ApiUsage& usage) {
    const auto hold = conn();
    const int updated = TRY(run([&](Connection& db) {
        return db.execute(
            "UPDATE api_usage SET provider = ?2, mode = ?3, points = ?4, cost_usd = ?5 WHERE scan_id = ?1",
            usage.scan_id, usage.provider, usage.mode, usage.points, usage.cost_usd);
    }));
    // The update leaves created_at and project_id alone, so a corrected cost stays in the month of
    // the first report.
    return updated > 0 ? Result<>() : insert_api_usage(usage);
}

Result<SpendSummary> Database::get_spend_summary() {
    const std::string month_start = format_rfc3339(start_of_local_month(std::chrono::system_clock::now()));
    return run([&](Connection& db) {
        // TOTAL gives 0.0 over no rows, where SUM would give NULL. COUNT(scan_id) passes over
        // usage that belongs to no scan.
        return db.one(read_spend, R"sql(
            SELECT (SELECT TOTAL(cost_usd) FROM api_usage),
                   (SELECT TOTAL(cost_usd) FROM api_usage WHERE created_at >= ?1),
                   (SELECT cost_usd FROM api_usage WHERE scan_id IS NOT NULL
                    ORDER BY created_at DESC, id DESC LIMIT 1),
                   (SELECT COUNT(scan_id) FROM api_usage),
                   dataforseo_mode, dataforseo_enabled
            FROM settings)sql",
                      month_start);
    });
}

}  // namespace korvalune
