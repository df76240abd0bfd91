#pragma once

#include <stop_token>

#include "reports/collectors/collector_error.h"
#include "reports/model/website_speed.h"

namespace korvalune {

/// What one plain fetch can say of a site that refuses or stalls the browser: the server's response time over
/// all redirects, the size of the HTML, and a rough count of what it refers to. Refuses an error or
/// bot-verification page. Blocks for at most 20 seconds of fetching and 10 of parsing.
Collected<WebsiteSpeedSection> http_speed_probe(std::string_view url, std::string collected_at,
                                                const std::stop_token& stop = {});

}  // namespace korvalune
