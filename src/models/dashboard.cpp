/*
 * Gives the dashboard's types their JSON form, each record() pairing a key with the member that it
 * stands for. Keys are written in the order listed here, not in the order of the struct's members.
 * ProjectDashboard nests the rows, stats and spend, whose own records shape the inner objects.
 */
#include "models/dashboard.h"

namespace korvalune {

// The rank statistics stand together here, ahead of cost_usd and source, although the struct
// declares those two in between. Moving a line therefore changes the output even if the struct
// stays the same.
Record<ScanHistoryRow> ScanHistoryRow::record() {
    return {"ScanHistoryRow",
            {
                field("id", &ScanHistoryRow::id),
                field("project_id", &ScanHistoryRow::project_id),
                field("keyword", &ScanHistoryRow::keyword),
                field("status", &ScanHistoryRow::status),
                field("total_points", &ScanHistoryRow::total_points),
                field("completed_points", &ScanHistoryRow::completed_points),
                field("grid_spacing_meters", &ScanHistoryRow::grid_spacing_meters),
                field("started_at", &ScanHistoryRow::started_at),
                field("completed_at", &ScanHistoryRow::completed_at),
                field("avg_rank", &ScanHistoryRow::avg_rank),
                field("found_pct", &ScanHistoryRow::found_pct),
                field("result_points", &ScanHistoryRow::result_points),
                field("found_points", &ScanHistoryRow::found_points),
                field("top3_pct", &ScanHistoryRow::top3_pct),
                field("avg_rank_all", &ScanHistoryRow::avg_rank_all),
                field("best_rank", &ScanHistoryRow::best_rank),
                field("cost_usd", &ScanHistoryRow::cost_usd),
                field("source", &ScanHistoryRow::source),
                field("origin", &ScanHistoryRow::origin),
            }};
}

// The total can exceed the sum over the listed scans: a kept scan of 0.40 and a deleted one of
// 0.10 give 0.50.
Record<ProjectStats> ProjectStats::record() {
    return {"ProjectStats",
            {
                field("total_scans", &ProjectStats::total_scans),
                field("keywords_tracked", &ProjectStats::keywords_tracked),
                field("total_cost_usd", &ProjectStats::total_cost_usd),
            }};
}

// An entry can outlive its scan, so a reader must not expect to find scan_id among the dashboard's
// scans.
Record<ProjectSpend> ProjectSpend::record() {
    return {"ProjectSpend",
            {
                field("scan_id", &ProjectSpend::scan_id),
                field("spent_at", &ProjectSpend::spent_at),
                field("cost_usd", &ProjectSpend::cost_usd),
            }};
}

Record<ProjectDashboard> ProjectDashboard::record() {
    return {"ProjectDashboard",
            {
                field("scans", &ProjectDashboard::scans),
                field("stats", &ProjectDashboard::stats),
                field("spend", &ProjectDashboard::spend),
            }};
}

// The start_scan tool measures month_usd, not total_usd, against the monthly cap.
Record<SpendSummary> SpendSummary::record() {
    return {"SpendSummary",
            {
                field("total_usd", &SpendSummary::total_usd),
                field("month_usd", &SpendSummary::month_usd),
                field("last_scan_usd", &SpendSummary::last_scan_usd),
                field("scan_count", &SpendSummary::scan_count),
                field("mode", &SpendSummary::mode),
                field("enabled", &SpendSummary::enabled),
            }};
}

}  // namespace korvalune
