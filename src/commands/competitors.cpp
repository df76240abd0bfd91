/*
 * Answers two questions about a project's competitors: who they are in one scan, and how they move
 * over its recent scans. Both read the places from the database, look up the project for its
 * business name and leave the figures to the ranking code. For trends, recent_scans first picks
 * and orders the scans.
 */
#include "commands/competitors.h"

#include <algorithm>

#include "commands/lookups.h"

namespace korvalune {
namespace {

constexpr size_t max_trend_scans = 20;
constexpr int32_t max_trend_limit = 10;

/// The newest completed scans that have results, oldest first. One none of whose points was searched has no
/// figures, and is passed over like one without results.
Result<std::vector<ScanWithResults>> recent_scans(Database& db, const std::string& project_id,
                                                  const std::optional<std::string>& keyword) {
    std::vector<Scan> scans = TRY(db.get_scans_by_project(project_id));
    // Newest first, so that the loop can stop early. The id settles ties between scans of the same
    // time and keeps the choice the same from call to call.
    std::ranges::sort(scans, std::greater(),
                      [](const Scan& scan) { return std::pair(scan_time(scan), scan.id); });

    std::vector<ScanWithResults> recent;
    for (const Scan& scan : scans) {
        if (scan.status != ScanStatus::Completed || (keyword && scan.keyword != *keyword)) continue;
        ScanListingPlaces results = TRY(db.get_scan_listing_places(scan.id));
        // Only scans that are kept count towards the cap: with 25 completed scans, 3 of them
        // without searched points, the 20 newest of the other 22 are returned.
        if (searched_points(results) > 0) recent.push_back({scan, std::move(results)});
        if (recent.size() == max_trend_scans) break;
    }
    std::ranges::reverse(recent);
    return recent;
}

// The page's command has no keyword argument, so this fills in none, which takes in the scans of
// all keywords.
Result<std::vector<CompetitorTrend>> get_competitor_trends(Database& db, const std::string& project_id,
                                                           int32_t limit) {
    return get_competitor_trends_impl(db, project_id, limit, std::nullopt);
}

}  // namespace

Commands competitor_commands() {
    return {
        command("get_scan_competitors", get_scan_competitors_impl, "projectId", "scanId"),
        command("get_competitor_trends", get_competitor_trends, "projectId", "limit"),
    };
}

Result<ScanCompetitors> get_scan_competitors_impl(Database& db, const std::string& project_id,
                                                  const std::string& scan_id) {
    const Scan scan = TRY(require_scan(db, scan_id));
    if (scan.project_id != project_id) return fail("Scan does not belong to this project");
    const Project project = TRY(require_project(db, project_id));
    return aggregate_scan_competitors(scan_id, TRY(db.get_scan_listing_places(scan_id)),
                                      project.business_name);
}

Result<std::vector<CompetitorTrend>> get_competitor_trends_impl(Database& db, const std::string& project_id,
                                                                int32_t limit,
                                                                const std::optional<std::string>& keyword) {
    const std::vector<ScanWithResults> scans = TRY(recent_scans(db, project_id, keyword));
    if (scans.empty()) return std::vector<CompetitorTrend>();
    const Project project = TRY(require_project(db, project_id));
    // A limit of 0 gives 6, 3 stays 3 and 25 gives 10. The count is thus at least 1, and the cast
    // to size_t cannot wrap.
    const int32_t count = limit < 1 ? default_trend_limit : std::min(limit, max_trend_limit);
    return competitor_trends(scans, project.business_name, static_cast<size_t>(count));
}

}  // namespace korvalune
