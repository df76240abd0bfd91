#pragma once

#include "db/database.h"

namespace korvalune {

/// The key numbers of one report.
struct ComparisonSnapshot {
    std::string report_id;
    std::string created_at;
    std::string scan_keyword;
    std::optional<uint32_t> overall_score;
    std::optional<double> top3_pct;
    std::optional<double> avg_rank;
    std::optional<double> found_pct;
    std::optional<double> rating;
    std::optional<int64_t> review_count;
    std::optional<std::string> grid_asset;

    static Record<ComparisonSnapshot> record();
};

/// One measure, ready to be quoted.
struct ComparisonRow {
    std::string label;
    std::optional<std::string> before;
    std::optional<std::string> after;
    std::optional<bool> better;  ///< None unless both exist; false when they are equal.

    static Record<ComparisonRow> record();
};

struct ReportComparison {
    std::string business_name;
    ComparisonSnapshot before;
    ComparisonSnapshot after;
    std::vector<ComparisonRow> rows;

    static Record<ReportComparison> record();
};

/// How one business moved between two complete reports of one kind. The older is "before", in whichever order
/// they are given.
Result<ReportComparison> get_report_comparison_impl(Database& db, const std::string& id,
                                                    const std::string& other_id);

}  // namespace korvalune
