#pragma once

#include <memory>

#include "base/record.h"

namespace korvalune {

/// Only this many listings of a point count; averages take a business that was not found as this rank.
inline constexpr int32_t max_rank = 20;

enum class ScanStatus { Pending, Running, Completed, Cancelled, Failed };
Enumeration enumeration(ScanStatus);

/// A final status is never overwritten.
constexpr bool is_final(ScanStatus status) {
    return status != ScanStatus::Pending && status != ScanStatus::Running;
}

/// Who queued a scan.
enum class ScanOrigin { Gui, Schedule, Mcp };
Enumeration enumeration(ScanOrigin);

/// One grid scan of one keyword. A scan that is only queued is not stored.
struct Scan {
    std::string id;
    std::string project_id;
    std::string keyword;
    ScanStatus status = ScanStatus::Pending;
    int32_t total_points = 0;
    int32_t completed_points = 0;
    std::optional<double> grid_spacing_meters;
    std::optional<std::string> started_at;
    std::optional<std::string> completed_at;

    static Record<Scan> record();
    bool operator==(const Scan&) const = default;
};

/// One business listed at a point.
struct BusinessResult {
    std::string name;
    std::optional<double> rating;
    std::optional<int32_t> review_count;
    std::optional<std::string> place_id;
    std::optional<std::string> place_url;
    std::optional<std::string> domain;
    std::optional<std::string> address;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<std::string> category;

    static Record<BusinessResult> record();
    bool operator==(const BusinessResult&) const = default;
};

/// What a scan saw at one grid point. Its listings are `BusinessResult`s, or the JSON text of each for an
/// answer that only passes them on.
template <class Listing>
struct BasicScanResult {
    std::string id;
    std::string scan_id;
    double latitude = 0;
    double longitude = 0;
    std::optional<int32_t> rank;
    bool found = false;
    std::vector<Listing> top_results;  ///< First listed first.
    std::optional<std::string> error;
    std::string scanned_at;
    bool is_center = false;

    static Record<BasicScanResult> record();
    bool operator==(const BasicScanResult&) const = default;
};

/// Whether a point was searched at all. One that failed before anything was listed (the map service turned
/// the search away, or the page never loaded) says nothing of any business's rank: no figure counts it, and
/// where no point of a scan was searched there are no figures. A point that failed part way keeps what was
/// listed, and counts. The store's totals of a scan follow this same rule, in SQL (its `is_searched`, and the
/// trigger that adds each point to its scan); the two are one rule and change together.
constexpr bool was_searched(bool has_error, bool found, bool lists_anything) {
    return !has_error || found || lists_anything;
}

template <class Listing>
bool was_searched(const BasicScanResult<Listing>& point) {
    return was_searched(point.error.has_value(), point.found, !point.top_results.empty());
}

using ScanResult = BasicScanResult<BusinessResult>;
/// Written, it gives the same text as the `ScanResult` that it was read as.
using WrittenScanResult = BasicScanResult<WrittenJson>;

/// A scan's listings, each once, and what each point listed, as places in that list: for what counts
/// businesses, which then looks at each listing once however many points list it. Scans that are read
/// together share the listings that they have in common.
struct ScanListingPlaces {
    std::vector<std::shared_ptr<const BusinessResult>> listings;
    std::vector<std::vector<uint32_t>> points;  ///< In the store's order, first listed first.
    size_t unsearched_points = 0;  ///< Of `points`, those not searched (`was_searched`), which list nothing.
};

/// The points of `scan` that were searched, which are what its figures count.
inline size_t searched_points(const ScanListingPlaces& scan) {
    return scan.points.size() - scan.unsearched_points;
}

}  // namespace korvalune
