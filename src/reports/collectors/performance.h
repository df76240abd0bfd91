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
/// that was led elsewhere is TargetBlocked, and check the page's address afterwards, since the page's own
/// scripts may have moved on.
Collected<MeasuredPerformance> collect_performance(
    Page& page, const std::string& url, const std::string& collected_at, Clock& clock,
    std::chrono::seconds navigation_limit = std::chrono::seconds(25));

}  // namespace korvalune
