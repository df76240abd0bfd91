#pragma once

#include "models/scan.h"

namespace korvalune {

/// One scan with its rank statistics, all of which are none while it has no point result.
struct ScanHistoryRow {
    std::string id;
    std::string project_id;
    std::string keyword;
    ScanStatus status = ScanStatus::Pending;
    int32_t total_points = 0;
    int32_t completed_points = 0;
    std::optional<double> grid_spacing_meters;
    std::optional<std::string> started_at;
    std::optional<std::string> completed_at;
    std::optional<double> avg_rank;  ///< Over the points with a rank.
    std::optional<double> found_pct;
    std::optional<double> cost_usd;
    std::string source;  ///< "native" or "dataforseo".
    std::optional<int64_t> result_points;
    std::optional<int64_t> found_points;
    std::optional<double> top3_pct;
    std::optional<double> avg_rank_all;  ///< Over all points, a missing rank counting as `max_rank`.
    std::optional<int64_t> best_rank;
    std::optional<ScanOrigin> origin;  ///< Known only for browser scans.

    static Record<ScanHistoryRow> record();
};

struct ProjectStats {
    int64_t total_scans = 0;
    int64_t keywords_tracked = 0;
    double total_cost_usd = 0;  ///< Deleted scans included.

    static Record<ProjectStats> record();
};

/// Money spent on one of a project's scans, which stays counted after the scan is deleted.
struct ProjectSpend {
    std::optional<std::string> scan_id;
    std::string spent_at;
    double cost_usd = 0;

    static Record<ProjectSpend> record();
};

struct ProjectDashboard {
    std::vector<ScanHistoryRow> scans;
    ProjectStats stats;
    std::vector<ProjectSpend> spend;  ///< Oldest first.

    static Record<ProjectDashboard> record();
};

/// What DataForSEO has cost, in US dollars.
struct SpendSummary {
    double total_usd = 0;
    double month_usd = 0;  ///< Since the start of the local month.
    std::optional<double> last_scan_usd;
    int64_t scan_count = 0;
    std::string mode;
    bool enabled = false;

    static Record<SpendSummary> record();
};

}  // namespace korvalune
