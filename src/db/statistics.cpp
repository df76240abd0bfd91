#include "db/connection.h"

namespace korvalune {
namespace {

const std::string select_history = R"sql(
    SELECT s.id, s.project_id, s.keyword, s.status, s.total_points, s.completed_points, s.grid_spacing_meters,
           s.started_at, s.completed_at, s.cost_usd,
           COUNT(r.found), SUM(r.found), SUM(r.rank BETWEEN 1 AND 3), COUNT(r.rank), SUM(r.rank), MIN(r.rank),
           IIF(EXISTS (SELECT 1 FROM api_usage WHERE scan_id = s.id), 'dataforseo', 'native'),
           (SELECT origin FROM scan_usage WHERE scan_id = s.id)
    FROM scans s LEFT JOIN scan_results r ON r.scan_id = s.id )sql";

// The groups are spelt like the index scans_by_project, so they come out in order with nothing to sort.
const std::string select_project_history = select_history + R"sql(
    WHERE s.project_id = ?1
    GROUP BY s.completed_at, s.started_at, s.id
    ORDER BY s.completed_at DESC, s.started_at DESC, s.id DESC)sql";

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
    return run([&](Connection& db) {
        return db.all(read_history_row,
                      select_history + "WHERE s.id IN (SELECT value FROM json_each(?1)) GROUP BY s.id",
                      scan_ids);
    });
}

Result<std::vector<CompletedScanRank>> Database::get_completed_scan_ranks() {
    return run([](Connection& db) {
        // Each of a project's keywords is looked up in the index, so that no other scan is read; a keyword
        // listed twice gives its scans once. A scan counts each point that it stores, so its count tells
        // without reading its results whether it has any.
        return db.all(read_completed_rank, R"sql(
            SELECT DISTINCT p.id, s.keyword, s.completed_at, (SELECT AVG(COALESCE(rank, ?1)) FROM scan_results
                                                     WHERE scan_id = s.id), s.id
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
