#pragma once

#include <string_view>

namespace korvalune {

/// False when a robots.txt shuts any of the common AI crawlers out of the whole site.
bool parse_robots_ai_allowed(std::string_view robots);

}  // namespace korvalune
