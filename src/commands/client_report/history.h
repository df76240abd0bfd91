#pragma once

#include "base/time.h"
#include "db/database.h"

/// The numbers of a client report: how a project's own business has moved, keyword by keyword.
namespace korvalune::client_report {

/// The headline numbers of one completed scan: rates and ranks to 2 decimals, money to 4.
struct ScanMetrics {
    std::string scan_id;
    std::string completed_at;
    std::string source;
    std::optional<int64_t> result_points;
    std::optional<int64_t> found_points;
    std::optional<double> found_pct;
    std::optional<double> top3_pct;
    std::optional<double> avg_rank_found;
    std::optional<double> avg_rank_all;
    std::optional<int64_t> best_rank;
    std::optional<double> cost_usd;

    static Record<ScanMetrics> record();
};

/// The later value less the earlier; none where either is.
struct MetricChange {
    std::optional<double> found_pct;
    std::optional<double> top3_pct;
    std::optional<double> avg_rank_found;
    std::optional<double> avg_rank_all;

    static Record<MetricChange> record();
};

/// Goes with every answer, so that the assistant states the numbers rightly.
struct MetricDefinitions {
    std::string found_pct =
        "Share of grid points where the business appears in the top 20 Google Maps "
        "results.";
    std::string top3_pct =
        "Share of grid points where the business ranks 1 to 3 (the map pack people see "
        "first).";
    std::string avg_rank_found = "Average rank over only the points where the business was found.";
    std::string avg_rank_all =
        "Average rank over every point, counting a not-found point as 20. This is the "
        "\"Average Rank\" printed on Korvalune's map images.";
    std::string change =
        "Later value minus earlier value. For the two rank fields a NEGATIVE change is an "
        "improvement; for found_pct and top3_pct a positive change is.";

    static Record<MetricDefinitions> record();
};

struct HistoryEntry : ScanMetrics {
    std::optional<MetricChange> change_vs_previous;

    static Record<HistoryEntry> record();
};

struct KeywordHistory {
    std::string keyword;
    bool tracked = false;
    std::vector<HistoryEntry> scans;  ///< Oldest first.

    static Record<KeywordHistory> record();
};

struct KeywordHistoryPayload {
    std::string project_id;
    std::string business_name;
    MetricDefinitions metric_definitions;
    std::vector<KeywordHistory> keywords;

    static Record<KeywordHistoryPayload> record();
};

struct HistoryRow {
    Timestamp completed;
    ScanHistoryRow scan;
};

struct KeywordGroup {
    std::string keyword;
    bool tracked = false;  ///< False for a keyword that was scanned but is no longer the project's.
    std::vector<const HistoryRow*> rows;  ///< Into the list from which the groups were made.
};

Result<Project> load_project(Database& db, const std::string& id);
/// Oldest first, with only their id, keyword, status and completion time, without their statistics. A scan
/// whose completion time cannot be read is left out.
Result<std::vector<HistoryRow>> completed_rows(Database& db, const std::string& project_id);
/// Adds the statistics to the rows that `needed` marks, which are all that a reply shows: reading them is
/// what takes the time.
Result<> read_statistics(Database& db, std::vector<HistoryRow>& rows, const std::vector<bool>& needed);
/// The tracked keywords in their order, then the others by their first scan.
std::vector<KeywordGroup> keyword_groups(const std::vector<std::string>& tracked,
                                         const std::vector<HistoryRow>& rows);

ScanMetrics metrics(const ScanHistoryRow& scan);
MetricChange change_between(const ScanMetrics& earlier, const ScanMetrics& later);

/// The last `limit` scans (12 unless given, 1 to 52) of one keyword, or of each.
Result<KeywordHistoryPayload> keyword_history(Database& db, const std::string& project_id,
                                              const std::optional<std::string>& keyword,
                                              std::optional<uint64_t> limit);

}  // namespace korvalune::client_report
