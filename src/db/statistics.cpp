#include <algorithm>
#include <map>

#include "db/connection.h"

namespace korvalune {
namespace {

const std::string history_of_scan = R"sql(
    s.id, s.project_id, s.keyword, s.status, s.total_points, s.completed_points, s.grid_spacing_meters,
    s.started_at, s.completed_at, s.cost_usd )sql";

const std::string source_and_origin = R"sql(
    IIF(EXISTS (SELECT 1 FROM api_usage WHERE scan_id = s.id), 'dataforseo', 'native'),
    (SELECT origin FROM scan_usage WHERE scan_id = s.id) )sql";

/// Whether the point `r` was searched: a point that failed before anything was listed says nothing of the
/// rank. This is `was_searched` of a scan's point, and the trigger that adds each point to its scan's totals
/// says it too: the three are one rule and change together.
const std::string is_searched = R"sql(
    (r.error IS NULL OR r.found OR IFNULL(length(r.listing_places), 0) > 0 OR length(r.top_results) > 2) )sql";

/// What the points of each scan `s` that the join `r` gives add up to, as the scan keeps it. A point that was
/// not searched is never found and has no rank, and is not counted.
const std::string point_totals = fmt::format(R"sql(
    COUNT(IIF({}, r.found, NULL)), SUM(r.found), IFNULL(SUM(r.rank BETWEEN 1 AND 3), 0), COUNT(r.rank),
    IFNULL(SUM(r.rank), 0), MIN(r.rank) )sql",
                                             is_searched);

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

/// A completed scan of one project, as the projects page reads it.
struct RankedScan {
    CompletedScanRank rank;
    std::string id;
    bool has_points = false;
};

void read_ranked_scan(Row& row, RankedScan& scan) {
    row.read(scan.rank.keyword, scan.rank.completed_at, scan.id, scan.has_points, scan.rank.avg_rank);
}

struct ProjectKeywords {
    std::string id;
    std::vector<std::string> keywords;
};

void read_project_keywords(Row& row, ProjectKeywords& project) {
    row.read(project.id, project.keywords);
}

// A scan counts each point that it stores, so its count tells without reading its results whether it has any,
// and its totals give their average; only a scan that is yet to be totalled has its points read.
const std::string select_ranked_scans = fmt::format(R"sql(
    SELECT keyword, completed_at, id, completed_points > 0,
           IIF(result_points > 0, (rank_sum + (result_points - ranked_points) * ?1) * 1.0 / result_points,
               (SELECT AVG(COALESCE(rank, ?1)) FROM scan_results r WHERE scan_id = s.id AND {}))
    FROM scans s )sql",
                                                    is_searched);

/// A project's completed scans, newest first, read from `scans_by_completion` alone.
const std::string select_newest_scans = select_ranked_scans + R"sql(
    WHERE project_id = ?2 AND status = 'completed' ORDER BY completed_at DESC, id DESC)sql";

/// The two newest scans with points of one keyword of a project. `scans_by_completion` would be read whole.
const std::string select_newest_of_keyword = select_ranked_scans + R"sql(INDEXED BY scans_by_keyword
    WHERE project_id = ?2 AND keyword = ?3 AND status = 'completed' AND completed_points > 0
    ORDER BY completed_at DESC, id DESC LIMIT 2)sql";

/// How many of a project's newest scans are read for each of its keywords, before a keyword whose two newest
/// scans with points were not among them is looked up by itself. A project whose keywords are all scanned on
/// one schedule has them among the first two for each.
constexpr size_t newest_scans_per_keyword = 4;

/// One project's rows of `get_completed_scan_ranks`, in no order: its newest scans lie side by side in
/// `scans_by_completion`, and are read until each listed keyword has its two, so that the pages of its older
/// scans are not read.
std::vector<RankedScan> ranked_scans_of(Connection& db, const ProjectKeywords& project) {
    // A keyword listed twice gives its scans once.
    std::map<std::string, std::vector<RankedScan>> newest;
    for (const std::string& keyword : project.keywords) {
        newest[keyword];
    }
    std::optional<RankedScan> latest;
    size_t keywords_left = newest.size();
    size_t scans_left = newest_scans_per_keyword * newest.size();
    bool is_cut_short = false;
    db.each(read_ranked_scan, std::function([&](RankedScan&& scan) {
                if (!latest) latest = scan;
                const auto found = newest.find(scan.rank.keyword);
                if (scan.has_points && found != newest.end() && found->second.size() < 2) {
                    found->second.push_back(std::move(scan));
                    if (found->second.size() == 2) --keywords_left;
                }
                if (keywords_left == 0) return false;
                is_cut_short = --scans_left == 0;
                return !is_cut_short;
            }),
            select_newest_scans, max_rank, project.id);

    std::vector<RankedScan> scans;
    if (latest) {
        latest->rank.avg_rank.reset();
        scans.push_back(*latest);
    }
    for (auto& [keyword, found] : newest) {
        if (is_cut_short && found.size() < 2) {
            found = db.all(read_ranked_scan, select_newest_of_keyword, max_rank, project.id, keyword);
        }
        std::ranges::move(found, std::back_inserter(scans));
    }
    return scans;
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
        std::vector<RankedScan> scans;
        for (const ProjectKeywords& project :
             db.all(read_project_keywords, "SELECT id, keywords FROM projects")) {
            for (RankedScan& scan : ranked_scans_of(db, project)) {
                scan.rank.project_id = project.id;
                scans.push_back(std::move(scan));
            }
        }
        std::ranges::sort(scans, [](const RankedScan& a, const RankedScan& b) {
            return std::tie(a.rank.project_id, a.rank.keyword, b.rank.completed_at, b.id) <
                   std::tie(b.rank.project_id, b.rank.keyword, a.rank.completed_at, a.id);
        });
        std::vector<CompletedScanRank> ranks;
        for (RankedScan& scan : scans) {
            ranks.push_back(std::move(scan.rank));
        }
        return ranks;
    });
}

}  // namespace korvalune
