#pragma once

#include "reports/collectors/collector_error.h"
#include "reports/model/website_speed.h"

/// What the speed measurement's scripts answer. They run in a stranger's page, so any value may come back.
namespace korvalune {

/// The page on which a navigation ended.
struct Landing {
    uint16_t status = 0;  ///< 0 when the page does not report one.
    std::string title;
    std::string text;
    uint32_t images = 0;     ///< Pictures and frames that are shown, a logo among them.
    bool challenge = false;  ///< The page shows a captcha or a challenge form of its own.

    /// A page of few words may still be drawing them.
    bool has_readable_text() const;
    /// No text at all, and no picture.
    bool is_empty() const;
};

Landing parse_landing(const Json& probe);

/// Why that is not the site's own page; none when it is. A page of few words ("Coming soon") is the site's
/// own unless it shows a sign of an error or a challenge; only one that shows nothing at all is taken for a
/// wall without one.
std::optional<CollectorError> classify_landing(const Landing& landing);

/// A figure that is missing or makes no sense is absent.
LocalMeasurement parse_metrics_json(const Json& metrics);

}  // namespace korvalune
