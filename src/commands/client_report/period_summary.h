#pragma once

#include "commands/client_report/history.h"

namespace korvalune::client_report {

/// "Before" is the baseline scan and "after" the latest.
struct CompetitorMovement {
    std::string name;
    std::string key;
    bool is_target = false;
    std::optional<double> presence_pct_before;
    double presence_pct_after = 0;
    std::optional<double> avg_rank_before;
    std::optional<double> avg_rank_after;
    std::optional<double> avg_rating_after;
    std::optional<int64_t> avg_review_count_after;

    static Record<CompetitorMovement> record();
};

struct PeriodKeyword {
    std::string keyword;
    bool tracked = false;
    uint64_t scans_in_period = 0;
    std::optional<ScanMetrics> baseline;  ///< The last scan before the period, else the first in it.
    std::optional<ScanMetrics> latest;    ///< The last scan in the period.
    std::optional<MetricChange> change;
    std::vector<CompetitorMovement> competitors;
    std::optional<std::string> note;  ///< Why there is no change, or why it needs care.

    static Record<PeriodKeyword> record();
};

struct PeriodProject {
    std::string id;
    std::string name;
    std::string business_name;
    std::optional<std::string> address;
    std::vector<std::string> keywords;

    static Record<PeriodProject> record();
};

struct PeriodBounds {
    std::string from;
    std::string to;

    static Record<PeriodBounds> record();
};

struct PeriodSummary {
    PeriodProject project;
    PeriodBounds period;
    uint64_t scans_in_period = 0;
    double api_cost_usd = 0;
    MetricDefinitions metric_definitions;
    std::vector<PeriodKeyword> keywords;

    static Record<PeriodSummary> record();
};

/// Both bounds are included, and are timestamps or UTC dates. The period ends `now` unless given, and starts
/// 30 days before its end.
Result<PeriodSummary> period_summary(Database& db, const std::string& project_id,
                                     const std::optional<std::string>& from,
                                     const std::optional<std::string>& to, Instant now);

}  // namespace korvalune::client_report
