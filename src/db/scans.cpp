/*
 * Stores scans in the `scans` table and reads them back, each method passing `run` a callback that
 * works on the connection. A scan is inserted once, its point count is raised while it is
 * 'running', and one guarded update moves it out of 'running' or 'pending'. After a restart, scans
 * left in those two states can be failed together. One rule for a project's newest completed scan
 * serves the ranks on the project's card, the deletion of a scan and the newest statistics, so
 * these agree on which scan is meant.
 */
#include "base/time.h"
#include "db/connection.h"
#include "ranking/grid.h"

namespace korvalune {
namespace {

// The columns stand in the order in which `read_scan` takes them, so change both together. The
// text ends in a space because callers append their WHERE clause directly.
const std::string select_scans = R"sql(
    SELECT id, project_id, keyword, status, total_points, completed_points, grid_spacing_meters, started_at,
           completed_at
    FROM scans )sql";

void read_scan(Row& row, Scan& scan) {
    row.read(scan.id, scan.project_id, scan.keyword, scan.status, scan.total_points, scan.completed_points,
             scan.grid_spacing_meters, scan.started_at, scan.completed_at);
}

// Matches the three columns selected in `get_completed_scan_times`, not those of `select_scans`.
void read_completed_time(Row& row, CompletedScanTime& scan) {
    row.read(scan.id, scan.keyword, scan.completed_at);
}

/// What a point's place in the grid and its rank need, without its listings.
void read_placed_rank(Row& row, ScanResult& result) {
    row.read(result.latitude, result.longitude, result.rank, result.is_center);
}

// Expects the project id as ?1. The start time and then the id break ties, so the choice is
// settled even when scans finished at the same moment: of two with equal times, the one with the
// greater id wins.
const std::string newest_completed_scan = R"sql(
    WHERE project_id = ?1 AND status = 'completed'
    ORDER BY completed_at DESC, started_at DESC, id DESC LIMIT 1)sql";

// Fills only the members that describe the grid; the rest of the `Project` keep their defaults, so
// it is no full project.
void read_grid(Row& row, Project& project) {
    row.read(project.latitude, project.longitude, project.grid_size, project.grid_spacing_meters,
             project.grid_shape);
}

/// The ranks that the project's card shows: those of its newest completed scan, or none without one.
std::optional<GridRanks> newest_ranks(Connection& db, const std::string& project_id) {
    const std::optional<Scan> newest = db.first(read_scan, select_scans + newest_completed_scan, project_id);
    if (!newest) return std::nullopt;
    const Project grid = db.one(read_grid, R"sql(
        SELECT latitude, longitude, grid_size, grid_spacing_meters, grid_shape FROM projects WHERE id = ?1)sql",
                                project_id);
    // The points come in no set order. Each brings its own coordinates, and `ranks_in_grid_order`
    // puts them in place with the help of the grid and the scan.
    const std::vector<ScanResult> results = db.all(read_placed_rank, R"sql(
        SELECT latitude, longitude, rank, is_center FROM scan_results WHERE scan_id = ?1)sql",
                                                   newest->id);
    return ranks_in_grid_order(grid, *newest, results);
}

}  // namespace

// The scan's cost is not among the inserted columns; `update_scan_cost` writes it later.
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

// An unknown id is no error: the result then holds an empty optional.
Result<std::optional<Scan>> Database::get_scan(const std::string& id) {
    return run([&](Connection& db) { return db.first(read_scan, select_scans + "WHERE id = ?1", id); });
}

Result<std::vector<Scan>> Database::get_scans_by_project(const std::string& project_id) {
    return run([&](Connection& db) {
        return db.all(read_scan, select_scans + "WHERE project_id = ?1 ORDER BY started_at DESC", project_id);
    });
}

// Covers all keywords of the project and sets no order, so a caller that needs one must sort.
Result<std::vector<CompletedScanTime>> Database::get_completed_scan_times(const std::string& project_id) {
    return run([&](Connection& db) {
        return db.all(read_completed_time, R"sql(
            SELECT id, keyword, completed_at FROM scans WHERE project_id = ?1 AND status = 'completed')sql",
                      project_id);
    });
}

// The count never goes down: with 12 stored, a late report of 10 leaves 12. A scan that is not
// 'running' is left alone, so progress that arrives after its end changes nothing.
Result<> Database::update_scan_progress(const std::string& id, int32_t completed) {
    return run([&](Connection& db) {
        db.execute(R"sql(
            UPDATE scans SET completed_points = MAX(completed_points, ?2)
            WHERE id = ?1 AND status = 'running')sql",
                   id, completed);
    });
}

// The condition tests the stored status, not the new one. Of two calls that each bring a final
// status for the same scan, the first takes effect and the second matches no row and returns
// false.
Result<bool> Database::update_scan_status_if_terminal(const std::string& id, ScanStatus status,
                                                      std::optional<int32_t> completed,
                                                      std::optional<std::string> completed_at) {
    return run([&](Connection& db) -> bool {
        // Without a count, 0 goes into MAX and the stored count stays, as MAX(7, 0) is 7. Without
        // an end time, the present time is used.
        return db.execute(R"sql(
            UPDATE scans SET status = ?2, completed_points = MAX(completed_points, ?3), completed_at = ?4
            WHERE id = ?1 AND status IN ('running', 'pending'))sql",
                          id, status, completed.value_or(0), completed_at ? *completed_at : now_rfc3339());
    });
}

// Replaces the stored cost rather than adding to it, so pass the scan's whole cost. The scan's
// status does not matter here.
Result<> Database::update_scan_cost(const std::string& id, double cost_usd) {
    return run(
        [&](Connection& db) { db.execute("UPDATE scans SET cost_usd = ?2 WHERE id = ?1", id, cost_usd); });
}

// Removes the scan and renews the ranks kept on its project in one transaction, so that the card
// cannot go on showing a scan that is gone. An unknown id returns false before anything is
// written.
Result<bool> Database::delete_scan(const std::string& id) {
    return run([&](Connection& db) {
        auto transaction = db.transaction();
        const std::optional<Scan> scan = db.first(read_scan, select_scans + "WHERE id = ?1", id);
        if (!scan) return false;
        // This must be read before the DELETE, for afterwards the query would give the next scan
        // and the comparison below could not match.
        const std::optional<Scan> shown =
            db.first(read_scan, select_scans + newest_completed_scan, scan->project_id);
        db.execute("DELETE FROM scans WHERE id = ?1", id);
        // Only the loss of the newest completed scan changes the card. `newest_ranks` runs after
        // the DELETE, so it finds the next newest scan, or gives none if no completed scan is
        // left.
        if (shown && shown->id == id) {
            db.execute("UPDATE projects SET last_scan_ranks = ?2 WHERE id = ?1", scan->project_id,
                       newest_ranks(db, scan->project_id));
        }
        transaction.commit();
        return true;
    });
}

// Call this only while no scan is at work: it fails every 'running' or 'pending' scan, and later
// progress or status updates for those scans would match no row.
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
        // An aggregate without GROUP BY gives one row even when no scan matches, so `one` fits;
        // its value is then NULL and the optional is empty.
        return db.one(read_value<std::optional<std::string>>,
                      "SELECT MAX(completed_at) FROM scans WHERE project_id = ?1", project_id);
    });
}

Result<std::optional<ScanHistoryRow>> Database::get_newest_scan_statistics(const std::string& project_id) {
    // The id is looked up in a `run` of its own, and `get_scan_statistics` then starts another.
    // TRY hands an error from either one to the caller.
    const std::optional<std::string> id = TRY(run([&](Connection& db) {
        return db.first(read_value<std::string>, "SELECT id FROM scans " + newest_completed_scan, project_id);
    }));
    if (!id) return std::nullopt;
    std::vector<ScanHistoryRow> rows = TRY(get_scan_statistics({*id}));
    // The scan may have been deleted between the two reads, which counts as having none.
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

// A 'pending' scan does not count as in flight. The query yields one row holding 0 or 1, which the
// lambda's return type turns into a bool.
Result<bool> Database::has_in_flight_job() {
    return run([](Connection& db) -> bool {
        return db.one(read_value<int>, R"sql(
            SELECT EXISTS (SELECT 1 FROM scans WHERE status = 'running')
                OR EXISTS (SELECT 1 FROM reports WHERE status = 'collecting'))sql");
    });
}

}  // namespace korvalune
