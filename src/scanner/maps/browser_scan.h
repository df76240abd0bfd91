#pragma once

#include <functional>
#include <stop_token>
#include <vector>

#include "models/scan.h"
#include "models/settings.h"
#include "platform/clock.h"

namespace korvalune {

/// What the map search showed at one point.
struct MapListings {
    /// In the page's order, without repeats, at most `max_rank`. Empty when the search has no results.
    std::vector<BusinessResult> businesses;
    /// Set when the list stopped loading short of `max_rank` and of its end. A business that is listed has
    /// its true rank; for one that is not, this text is the point's error, as it may stand further down.
    std::optional<std::string> cut_short;
};

/// How long a search page gets.
struct SearchPatience {
    std::chrono::milliseconds first_results = std::chrono::seconds(20);
    std::chrono::milliseconds more_results = std::chrono::seconds(8);
};

struct BrowserScan {
    std::string maps_url;  ///< `ServiceUrls::maps`.
    std::string keyword;
    std::vector<GridPoint> points;  ///< Searched in this order.
    /// Read for `chrome_path`, `concurrency`, the two delays and `ignore_sponsored`.
    AppSettings settings;
    SearchPatience patience;
};

/// Gets a point's index with its listings, or with why the search failed there; a failure that it answers
/// ends the scan with that error.
using PointCallback = std::function<Result<>(size_t index, Result<MapListings> listings)>;

/// Searches every point in a Chrome of its own, which is gone, with its profile, when this returns.
/// `on_point` is called once for each point searched, one call at a time, from any thread.
///
/// Fails, leaving the remaining points unsearched, when Chrome cannot be launched, three points in a row
/// were blocked, or `on_point` failed. A stop is no failure: it abandons the searches under way, which are
/// not reported.
Result<> run_browser_scan(const BrowserScan& scan, Clock& clock, const PointCallback& on_point,
                          const std::stop_token& stop);

}  // namespace korvalune
