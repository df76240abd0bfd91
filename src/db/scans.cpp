#include "base/time.h"
#include "db/connection.h"

namespace korvalune {
namespace {

const std::string select_scans = R"sql(
    SELECT id, project_id, keyword, status, total_points, completed_points, grid_spacing_meters, started_at,
           completed_at
    FROM scans )sql";

void read_scan(Row& row, Scan& scan) {
    row.read(scan.id, scan.project_id, scan.keyword, scan.status, scan.total_points, scan.completed_points,
             scan.grid_spacing_meters, scan.started_at, scan.completed_at);
}

}  // namespace

Result<> Database::create_scan(const Scan& scan) {
    return run([&](Connection& db) {
        db.execute(R"sql(
            INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points,
                               grid_spacing_meters, started_at, completed_at)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9))sql",
                   scan.id, scan.project_id, scan.keyword, scan.status, scan.total_points,
                   scan.completed_points, scan.grid_spacing_meters, scan.started_at, scan.completed_at);
    });
}

Result<std::optional<Scan>> Database::get_scan(const std::string& id) {
    return run([&](Connection& db) { return db.first(read_scan, select_scans + "WHERE id = ?1", id); });
}

Result<std::vector<Scan>> Database::get_scans_by_project(const std::string& project_id) {
    return run([&](Connection& db) {
        return db.all(read_scan, select_scans + "WHERE project_id = ?1 ORDER BY started_at DESC", project_id);
    });
}

Result<> Database::update_scan_progress(const std::string& id, int32_t completed) {
    return run([&](Connection& db) {
        db.execute(R"sql(
            UPDATE scans SET completed_points = MAX(completed_points, ?2)
            WHERE id = ?1 AND status = 'running')sql",
                   id, completed);
    });
}

Result<bool> Database::update_scan_status_if_terminal(const std::string& id, ScanStatus status,
                                                      std::optional<int32_t> completed) {
    return run([&](Connection& db) -> bool {
        return db.execute(R"sql(
            UPDATE scans SET status = ?2, completed_points = MAX(completed_points, ?3), completed_at = ?4
            WHERE id = ?1 AND status IN ('running', 'pending'))sql",
                          id, status, completed.value_or(0), now_rfc3339());
    });
}

Result<> Database::update_scan_cost(const std::string& id, double cost_usd) {
    return run(
        [&](Connection& db) { db.execute("UPDATE scans SET cost_usd = ?2 WHERE id = ?1", id, cost_usd); });
}

Result<bool> Database::delete_scan(const std::string& id) {
    return run([&](Connection& db) {
        auto transaction = db.transaction();
        db.execute(R"sql(
            UPDATE projects SET last_scan_ranks = NULL
            WHERE id = (SELECT project_id FROM scans WHERE id = ?1)
              AND ?1 = (SELECT id FROM scans WHERE project_id = projects.id
                        ORDER BY completed_at DESC, started_at DESC, id DESC LIMIT 1))sql",
                   id);
        const bool deleted = db.execute("DELETE FROM scans WHERE id = ?1", id) > 0;
        transaction.commit();
        return deleted;
    });
}

Result<int> Database::recover_interrupted_scans() {
    return run([](Connection& db) {
        // The end may have come between storing a point and counting it.
        return db.execute(R"sql(
            UPDATE scans SET status = 'failed', completed_at = ?1,
                completed_points = MAX(completed_points, (SELECT COUNT(*) FROM scan_results WHERE scan_id = scans.id))
            WHERE status IN ('running', 'pending'))sql",
                          now_rfc3339());
    });
}

Result<std::optional<std::string>> Database::latest_completed_scan_at(const std::string& project_id) {
    return run([&](Connection& db) {
        return db.one(read_value<std::optional<std::string>>,
                      "SELECT MAX(completed_at) FROM scans WHERE project_id = ?1", project_id);
    });
}

Result<bool> Database::has_in_flight_job() {
    return run([](Connection& db) -> bool {
        return db.one(read_value<int>, R"sql(
            SELECT EXISTS (SELECT 1 FROM scans WHERE status = 'running')
                OR EXISTS (SELECT 1 FROM reports WHERE status = 'collecting'))sql");
    });
}

}  // namespace korvalune
