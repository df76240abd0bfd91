#pragma once

#include "models/scan.h"

/// How the businesses that lead the newest scan fared in the scans before it.
namespace korvalune {

struct CompetitorTrendPoint {
    std::string scan_id;
    std::string completed_at;  ///< See `scan_time`.
    std::string keyword;
    std::optional<double> avg_rank;  ///< None when it was at no point.
    double presence_pct = 0;

    static Record<CompetitorTrendPoint> record();
};

struct CompetitorTrend {
    std::string key;
    std::string name;
    bool is_target = false;
    std::vector<CompetitorTrendPoint> history;  ///< An entry for every scan, oldest first.

    static Record<CompetitorTrend> record();
};

struct ScanWithResults {
    Scan scan;
    ScanListingPlaces results;
};

/// When the scan completed, else when it started, else the empty text.
std::string scan_time(const Scan& scan);

/// Follows the first `count` competitors of the last scan through all of them. Scans come oldest first, and
/// there is at least one.
std::vector<CompetitorTrend> competitor_trends(const std::vector<ScanWithResults>& scans,
                                               std::string_view target_name, size_t count);

}  // namespace korvalune
