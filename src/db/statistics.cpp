#include "db/connection.h"

namespace korvalune {
namespace {

const std::string history_of_scan = R"sql(
    s.id, s.project_id, s.keyword, s.status, s.total_points, s.completed_points, s.grid_spacing_meters,
    s.started_at, s.completed_at, s.cost_usd )sql";

const std::string source_and_origin = R"sql(
    IIF(EXISTS (SELECT 1 FROM api_usage WHERE scan_id = s.id), 'dataforseo', 'native'),
    (SELECT origin FROM scan_usage WHERE scan_id = s.id) )sql";

/// What the points of each scan `s` that the join `r` gives add up to, as the scan keeps it.
const std::string point_totals = R"sql(
    COUNT(r.found), SUM(r.found), IFNULL(SUM(r.rank BETWEEN 1 AND 3), 0), COUNT(r.rank),
    IFNULL(SUM(r.rank), 0), MIN(r.rank) )sql";

/// The history rows of the scans that `scans_where` picks, in no order. A scan's totals are read as it keeps
/// them. The points of one that keeps none are added up here: it has none yet, or an older version stored it
/// and it is yet to be totalled.
std::string select_history(const std::string& scans_where) {
    return fmt::format(R"sql(
        SELECT {0}, s.result_points, s.found_points, s.top3_points, s.ranked_points, s.rank_sum,
               s.best_rank, {1}
        FROM scans s
        WHERE {2} AND s.result_points IS NOT NULL
        UNION ALL
        SELECT {0}, {3}, {1}
        FROM scans s LEFT JOIN scan_results r ON r.scan_id = s.id
        WHERE {2} AND s.result_points IS NULL
        GROUP BY s.id )sql",
                       history_of_scan, source_and_origin, scans_where, point_totals);
}

const std::string select_project_history = select_history("s.project_id = ?1") + R"sql(
    ORDER BY completed_at DESC, started_at DESC, id DESC)sql";

const std::string select_listed_history = select_history("s.id IN (SELECT value FROM json_each(?1))");

/// Totals the scans between two rowids that have points but no totals.
const std::string total_earlier_batch = fmt::format(R"sql(
    UPDATE scans
    SET (result_points, found_points, top3_points, ranked_points, rank_sum, best_rank) =
        (SELECT {} FROM scan_results r WHERE r.scan_id = scans.id)
    WHERE rowid > ?1 AND rowid <= ?2 AND result_points IS NULL
      AND EXISTS (SELECT 1 FROM scan_results WHERE scan_id = scans.id))sql",
                                                    point_totals);

struct FillingProgress {
    int64_t filled_to = 0;
    int64_t last_scan = 0;
};

void read_filling_progress(Row& row, FillingProgress& progress) {
    row.read(progress.filled_to, progress.last_scan);
}

struct RankTotals {
    int64_t points = 0;
    int64_t found = 0;
    int64_t in_top3 = 0;
    int64_t ranked = 0;
    double rank_sum = 0;
};

void read_history_row(Row& row, ScanHistoryRow& scan) {
    RankTotals totals;
    row.read(scan.id, scan.project_id, scan.keyword, scan.status, scan.total_points, scan.completed_points,
             scan.grid_spacing_meters, scan.started_at, scan.completed_at, scan.cost_usd);
    row.read(totals.points, totals.found, totals.in_top3, totals.ranked, totals.rank_sum, scan.best_rank);
    row.read(scan.source, scan.origin);
    if (totals.points == 0) return;

    scan.result_points = totals.points;
    scan.found_points = totals.found;
    scan.found_pct = totals.found * 100.0 / totals.points;
    scan.top3_pct = totals.in_top3 * 100.0 / totals.points;
    scan.avg_rank_all = (totals.rank_sum + (totals.points - totals.ranked) * max_rank) / totals.points;
    if (totals.ranked > 0) scan.avg_rank = totals.rank_sum / totals.ranked;
}

void read_stats(Row& row, ProjectStats& stats) {
    row.read(stats.total_scans, stats.keywords_tracked, stats.total_cost_usd);
}

void read_spend(Row& row, ProjectSpend& spend) {
    row.read(spend.scan_id, spend.spent_at, spend.cost_usd);
}

void read_completed_rank(Row& row, CompletedScanRank& scan) {
    row.read(scan.project_id, scan.keyword, scan.completed_at, scan.avg_rank);
}

}  // namespace

Result<ProjectDashboard> Database::get_project_dashboard(const std::string& project_id) {
    return run([&](Connection& db) {
        ProjectDashboard dashboard;
        dashboard.scans = db.all(read_history_row, select_project_history, project_id);
        dashboard.stats = db.one(read_stats, R"sql(
            SELECT COUNT(*), COUNT(DISTINCT keyword),
                   (SELECT TOTAL(cost_usd) FROM api_usage WHERE project_id = ?1)
            FROM scans WHERE project_id = ?1)sql",
                                 project_id);
        dashboard.spend = db.all(read_spend, R"sql(
            SELECT scan_id, created_at, cost_usd FROM api_usage WHERE project_id = ?1
            ORDER BY created_at, id)sql",
                                 project_id);
        return dashboard;
    });
}

Result<std::vector<ScanHistoryRow>> Database::get_scan_statistics(const std::vector<std::string>& scan_ids) {
    return run([&](Connection& db) { return db.all(read_history_row, select_listed_history, scan_ids); });
}

Result<bool> Database::total_earlier_scans(int64_t scans) {
    scans = std::max<int64_t>(scans, 1);
    return run([&](Connection& db) {
        auto transaction = db.transaction();
        const auto progress =
            db.first(read_filling_progress, "SELECT filled_to, last_scan FROM scan_totals_filling");
        if (!progress) return false;

        const auto batch_end = db.one(read_value<std::optional<int64_t>>, R"sql(
            SELECT MAX(rowid)
            FROM (SELECT rowid FROM scans WHERE rowid > ?1 AND rowid <= ?2 ORDER BY rowid LIMIT ?3))sql",
                                      progress->filled_to, progress->last_scan, scans);
        if (batch_end) {
            db.execute(total_earlier_batch, progress->filled_to, *batch_end);
        }

        const bool is_done = !batch_end || *batch_end >= progress->last_scan;
        if (is_done) {
            db.execute("DELETE FROM scan_totals_filling");
        } else {
            db.execute("UPDATE scan_totals_filling SET filled_to = ?1", *batch_end);
        }
        transaction.commit();
        return !is_done;
    });
}

Result<std::vector<CompletedScanRank>> Database::get_completed_scan_ranks() {
    return run([](Connection& db) {
        // Each of a project's keywords is looked up in the index, so that no other scan is read; a keyword
        // listed twice gives its scans once. A scan counts each point that it stores, so its count tells
        // without reading its results whether it has any, and its totals give their average; only a scan that
        // is yet to be totalled has its points read.
        return db.all(read_completed_rank, R"sql(
            SELECT DISTINCT p.id, s.keyword, s.completed_at,
                   IIF(s.result_points > 0,
                       (s.rank_sum + (s.result_points - s.ranked_points) * ?1) * 1.0 / s.result_points,
                       (SELECT AVG(COALESCE(rank, ?1)) FROM scan_results WHERE scan_id = s.id)),
                   s.id
            FROM projects p, json_each(p.keywords) k
            JOIN scans s ON s.id IN (SELECT id FROM scans
                                     WHERE project_id = p.id AND keyword = k.value AND status = 'completed'
                                       AND completed_points > 0
                                     ORDER BY completed_at DESC, id DESC LIMIT 2)
            UNION ALL
            SELECT p.id, s.keyword, s.completed_at, NULL, s.id
            FROM projects p
            JOIN scans s ON s.id = (SELECT id FROM scans WHERE project_id = p.id AND status = 'completed'
                                    ORDER BY completed_at DESC, id DESC LIMIT 1)
            ORDER BY 1, 2, 3 DESC, 5 DESC)sql",
                      max_rank);
    });
}

}  // namespace korvalune
