/*
 * Offers two read-only views of competitors as MCP tools: the leaderboard of one scan and the
 * trends across scans. Each handler passes its parsed arguments to a command that reads the
 * database, and turns the result into JSON; a failure returns early through TRY. The records
 * supply the argument descriptions, and `competitor_tools` pairs names, handlers and descriptions
 * for the registry.
 */
#include "commands/competitors.h"

#include "mcp/tools/common_arguments.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

// Both IDs are mandatory, as the fields are not optional: the command gets the project beside the
// scan, because the scan must belong to it.
struct ScanCompetitorsParam {
    std::string project_id;
    std::string scan_id;

    static Record<ScanCompetitorsParam> record() {
        return {
            "ScanCompetitorsParam",
            {
                field("project_id", &ScanCompetitorsParam::project_id)
                    .described("The Korvalune ID of the project the scan belongs to."),
                field("scan_id", &ScanCompetitorsParam::scan_id).described("The Korvalune ID of the scan."),
            }};
    }
};

struct CompetitorTrendsParam {
    std::string project_id;
    // Signed and optional: absence selects the default, while a given value, even 0 or a negative
    // one, is a choice and is passed on.
    std::optional<int32_t> limit;
    std::optional<std::string> keyword;

    static Record<CompetitorTrendsParam> record() {
        return {"CompetitorTrendsParam",
                {
                    field("project_id", &CompetitorTrendsParam::project_id).described(project_id_description),
                    field("limit", &CompetitorTrendsParam::limit)
                        .described(
                            "Maximum number of competitors to return trend lines for. Default 6; values are "
                            "clamped to 1-10."),
                    field("keyword", &CompetitorTrendsParam::keyword)
                        .described(
                            "Optional keyword: limit the trend window to this keyword's scans. Omit it and "
                            "the window spans every keyword, so one competitor's line can mix keywords. Pass "
                            "it for client reports."),
                }};
    }
};

ToolResult get_scan_competitors(AppState& app, const ScanCompetitorsParam& arguments) {
    return json_result(TRY(get_scan_competitors_impl(app.db, arguments.project_id, arguments.scan_id)));
}

ToolResult get_competitor_trends(AppState& app, const CompetitorTrendsParam& arguments) {
    // Fills in the default only; the limit goes to the command as the client gave it. The default
    // and the range are also told in words in the field's description and the tool's, so a change
    // to either must reach both texts.
    const int32_t limit = arguments.limit.value_or(default_trend_limit);
    return json_result(
        TRY(get_competitor_trends_impl(app.db, arguments.project_id, limit, arguments.keyword)));
}

}  // namespace

// The descriptions are what an agent chooses a tool by, so they are part of the behaviour and must
// follow the commands. Adjacent literals are joined as they stand: each piece needs its own space
// before the next.
Tools competitor_tools() {
    return {
        tool("get_scan_competitors", get_scan_competitors,
             "Get the competitor leaderboard for one scan: every business appearing in the "
             "scan's top_results with presence (how many grid points it appears on, count and "
             "%), average/best/worst rank, average rating and review count, category, "
             "per-grid-point ranks, and a top-3-vs-target benchmark. The project's own "
             "business is included and flagged is_target. The scan must belong to the project."),
        tool("get_competitor_trends", get_competitor_trends,
             "Get cross-scan competitor trends for a project: for its top competitors "
             "(leaderboard from the most recent completed scan), average rank and presence % "
             "per scan across up to 20 recent completed scans, oldest to newest. Optional "
             "limit selects how many competitors (default 6, clamped to 1-10). Optional "
             "keyword scopes the window to that keyword's scans; without it the window spans "
             "every keyword, so pass keyword for client reports. Returns an empty array when "
             "there are no completed scans with results."),
    };
}

}  // namespace korvalune::mcp
