#pragma once

#include "commands/command.h"
#include "ranking/competitors.h"
#include "ranking/trends.h"

namespace korvalune {

/// A scan's competitors, and their trends.
Commands competitor_commands();

/// The scan must belong to the project. A running scan gives the figures of its results so far.
Result<ScanCompetitors> get_scan_competitors_impl(Database& db, const std::string& project_id,
                                                  const std::string& scan_id);

inline constexpr int32_t default_trend_limit = 6;

/// Follows the leaders of the newest completed scan over the last 20, of one keyword or of all. `limit`
/// counts competitors: at most 10, and the default when it is below 1. Empty when no scan has results.
Result<std::vector<CompetitorTrend>> get_competitor_trends_impl(Database& db, const std::string& project_id,
                                                                int32_t limit,
                                                                const std::optional<std::string>& keyword);

}  // namespace korvalune
