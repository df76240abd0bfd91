#pragma once

#include "models/scan.h"
#include "ranking/names.h"

/// The businesses that share a scan's map with the tracked one.
namespace korvalune {

struct CompetitorPointRank {
    int32_t point_index = 0;  ///< Into the scan's results, in the store's order.
    int32_t rank = 0;

    static Record<CompetitorPointRank> record();
    bool operator==(const CompetitorPointRank&) const = default;
};

/// One business in one scan. It counts once at a point, at its first listing among the first `max_rank`.
struct CompetitorSummary {
    std::string key;   ///< See `ScanIdentities::identity_key`.
    std::string name;  ///< The spelling seen at the most points.
    bool is_target = false;
    int32_t presence_count = 0;
    int32_t total_points = 0;  ///< Those searched, as the scan's.
    double presence_pct = 0;
    std::optional<double> avg_rank;
    std::optional<int32_t> best_rank;
    std::optional<int32_t> worst_rank;
    std::optional<double> avg_rating;
    std::optional<int64_t> avg_review_count;
    // Each of these five is the first value that one of its listings had.
    std::optional<std::string> category;
    std::optional<std::string> place_url;
    std::optional<std::string> domain;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::vector<CompetitorPointRank> point_ranks;
    /// The names of its listings that have no place id, first seen first, repeats at a point included: a
    /// listing without a place id and with one of these names is this business in this scan, by the identity
    /// above.
    std::vector<std::string> names_without_place_id;

    static Record<CompetitorSummary> record();
};

/// The first three listings of each point, whoever they are, against the tracked business.
struct CompetitorBenchmark {
    std::optional<double> top3_avg_rating;
    std::optional<int64_t> top3_avg_review_count;
    std::optional<double> target_avg_rating;
    std::optional<int64_t> target_avg_review_count;

    static Record<CompetitorBenchmark> record();
};

struct ScanCompetitors {
    std::string scan_id;
    int32_t total_points = 0;     ///< Those with a result that were searched (`was_searched`).
    int32_t top_results_cap = 0;  ///< The longest list of any point.
    CompetitorBenchmark benchmark;
    std::vector<CompetitorSummary> competitors;  ///< Most present first, then best ranked, then by key.

    static Record<ScanCompetitors> record();
};

/// The points are in the store's order. A target name without letters or digits matches no business.
ScanCompetitors aggregate_scan_competitors(const std::string& scan_id, const ScanListingPlaces& scan,
                                           std::string_view target_name);
/// The same, for one of several scans, which mostly list the same names: each is normalised once for all.
ScanCompetitors aggregate_scan_competitors(const std::string& scan_id, const ScanListingPlaces& scan,
                                           std::string_view target_name, NameKeys& name_keys);
/// The same, for results whose listings are not yet in places.
ScanCompetitors aggregate_scan_competitors(const std::string& scan_id, const std::vector<ScanResult>& results,
                                           std::string_view target_name);

/// The share of `total_points`, in percent; 0 without points.
double presence_percent(size_t present, size_t total_points);

}  // namespace korvalune
