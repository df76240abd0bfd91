#pragma once

#include "browser/page.h"
#include "platform/clock.h"
#include "reports/collectors/collector_error.h"
#include "reports/model/website_speed.h"

namespace korvalune {

/// Two JPEG files of the page above the fold.
struct PerformanceImages {
    std::string mobile;
    std::string desktop;
};

struct MeasuredPerformance {
    WebsiteSpeedSection section;  ///< Without the screenshots' file names.
    PerformanceImages images;
};

/// Loads `url` as a slow phone on a slow network would, and measures it. Error and verification pages are
/// refused; a navigation that passes its limit is TimedOut, and may be tried again on the same page.
///
/// Chrome follows redirects anywhere: give it a page confined to public addresses, on which a navigation
/// that was led elsewhere is TargetBlocked, as is a page that moved on by itself to where the guard refused
/// to go; and check the page's address afterwards, since the page's own scripts may have moved on since.
Collected<MeasuredPerformance> collect_performance(
    Page& page, const std::string& url, const std::string& collected_at, Clock& clock,
    std::chrono::seconds navigation_limit = std::chrono::seconds(25));

/// When the page that was loaded from `url` has moved on by itself (a refresh, a script) to an address that
/// could not be loaded, and shows Chrome's error page: TargetBlocked when the page's guard refused that
/// address, and Browser otherwise, either naming it. None while the page shows a document.
std::optional<CollectorError> failed_move(Page& page, std::string_view url);

}  // namespace korvalune
