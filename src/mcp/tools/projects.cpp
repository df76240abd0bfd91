/*
 * Serves the project tools: listing, reading, creating, replacing and deleting projects, and
 * reading their dashboard, scans and schedules. Most handlers pass their arguments to the database
 * or to a shared command function and wrap the result as JSON. The exception is the brief project
 * list, which is computed here from each project's stored ranks together with further database
 * lookups. Failures in those extra lookups are absorbed, so one bad row does not fail the whole
 * list.
 */
#include "commands/projects.h"

#include <utility>

#include "base/numbers.h"
#include "commands/lookups.h"
#include "commands/scans.h"
#include "db/database.h"
#include "mcp/tools/common_arguments.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

// Both fields are optional, and leaving both out gives every project in full. An absent brief
// counts as false.
struct ProjectsParam {
    std::optional<std::string> kind;
    std::optional<bool> brief;

    static Record<ProjectsParam> record() {
        return {
            "ProjectsParam",
            {
                field("kind", &ProjectsParam::kind)
                    .described("Optional filter: \"client\" or \"prospect\". Omit for all projects."),
                field("brief", &ProjectsParam::brief)
                    .described(
                        "Optional: true returns one small row per project (id, name, business_name, kind, "
                        "keywords, keyword_count, last_scan_at, last_scan_found, last_scan_points, "
                        "last_scan_avg_rank) instead of full projects with their per-point rank arrays. "
                        "Use it to find a project; fetch details with get_project."),
            }};
    }
};

// Used by the dashboard, scans and schedules tools. get_project and delete_project take the shared
// IdParam instead.
struct ProjectIdParam {
    std::string project_id;

    static Record<ProjectIdParam> record() {
        return {"ProjectIdParam",
                {field("project_id", &ProjectIdParam::project_id).described(project_id_description)}};
    }
};

// The definition sits one level down, so a caller sends an object with an "input" key and not the
// project's fields at the top level. UpdateProjectParam nests its object under "project" in the
// same way.
struct CreateProjectParam {
    CreateProjectInput input;

    static Record<CreateProjectParam> record() {
        return {
            "CreateProjectParam",
            {field("input", &CreateProjectParam::input)
                 .described("Full project definition: name, business_name, address?, latitude, longitude, "
                            "keywords[], and optional grid_size/grid_spacing_meters/grid_shape.")}};
    }
};

struct UpdateProjectParam {
    Project project;

    static Record<UpdateProjectParam> record() {
        return {"UpdateProjectParam",
                {field("project", &UpdateProjectParam::project)
                     .described("Full Project object including id. Fetch with get_project first, mutate the "
                                "fields, then resubmit the whole object.")}};
    }
};

/// Of the ranks of the project's newest scan, those that were searched. A point that was not searched has no
/// rank, as one where the business was not found has none, so only the scan's own count tells them apart.
size_t searched_of(Database& db, const Project& project, const GridRanks& ranks) {
    // A failed query is treated like a project without a scan: both end up as an empty optional,
    // and the size of the ranks is used instead.
    const std::optional<ScanHistoryRow> newest =
        db.get_newest_scan_statistics(project.id).value_or(std::nullopt);
    if (!newest) return ranks.size();
    // A scan none of whose points was searched has no count.
    const int64_t searched = newest->result_points.value_or(0);
    // A count larger than the number of ranks cannot describe them, so the size is used: 60
    // against 49 ranks gives 49, while 45 against 49 gives 45. cmp_less_equal compares the signed
    // count with the unsigned size without converting either.
    return std::cmp_less_equal(searched, ranks.size()) ? static_cast<size_t>(searched) : ranks.size();
}

// Reduces a project to the few figures needed to recognise it. The average is built in two parts:
// the ranks that exist are summed in the loop, then each searched point without a rank is added at
// max_rank.
Json brief_row(Database& db, const Project& project) {
    const GridRanks ranks = project.last_scan_ranks.value_or(GridRanks());
    double rank_sum = 0;
    size_t found = 0;
    for (const std::optional<int32_t>& rank : ranks) {
        // A point without a rank adds nothing to either total here. Its share enters later through
        // missing, once it is known how many points were searched.
        rank_sum += rank.value_or(0);
        found += rank.has_value();
    }
    // Where the business was not found it counts as the search's depth; where nothing was searched, no
    // average.
    const size_t searched = ranks.empty() ? 0 : std::max(searched_of(db, project, ranks), found);
    // The subtraction is unsigned, and taking the larger of the count and found above keeps it
    // from wrapping. For example, 9 ranks with 8 searched and 5 found that sum to 12 leave 3
    // missing. With a max_rank of 20 that adds 60, and 72 over 8 gives an average of 9.0.
    const auto missing = static_cast<double>((searched - found) * max_rank);
    const Json average =
        searched == 0 ? Json() : Json(round_to((rank_sum + missing) / static_cast<double>(searched), 1));
    // Gives null instead of a figure when the project has no ranks, so a last_scan_found of 0
    // means a scan that found nothing and not the lack of a scan.
    const auto if_scanned = [&](Json figure) { return ranks.empty() ? Json() : figure; };
    // The average depends on searched and the two counts depend on the ranks, so they can differ:
    // 9 ranks of which none was searched give 0 found, 9 points and a null average. If looking up
    // the last completed scan fails, last_scan_at becomes null and the row is still returned.
    return Json::object({
        {"id", project.id},
        {"name", project.name},
        {"business_name", project.business_name},
        {"kind", project.kind},
        {"keywords", project.keywords},
        {"keyword_count", project.keywords.size()},
        {"last_scan_at", db.latest_completed_scan_at(project.id).value_or(std::nullopt)},
        {"last_scan_found", if_scanned(found)},
        {"last_scan_points", if_scanned(ranks.size())},
        {"last_scan_avg_rank", average},
    });
}

ToolResult get_projects(AppState& app, const ProjectsParam& arguments) {
    // An unusable kind fails here, before any project is loaded.
    const std::optional<ProjectKind> kind = TRY(kind_filter<ProjectKind>(arguments.kind));
    std::vector<Project> projects = TRY(app.db.get_projects());
    // The filter runs on the loaded list, and without a kind the list is left whole.
    if (kind) std::erase_if(projects, [&](const Project& project) { return project.kind != *kind; });
    if (!arguments.brief.value_or(false)) return json_result(projects);

    Json::Array rows;
    // Each row costs one query for the date of the last scan, and a second for the searched count
    // if the project has ranks.
    for (const Project& project : projects) {
        rows.push_back(brief_row(app.db, project));
    }
    return json_result(rows);
}

ToolResult get_project(AppState& app, const IdParam& arguments) {
    return json_result(TRY(app.db.get_project(arguments.id)));
}

ToolResult create_project(AppState& app, const CreateProjectParam& arguments) {
    return json_result(TRY(create_project_impl(app.db, arguments.input)));
}

// The submitted object is passed on as a whole and is not merged with the stored project here, so
// a caller has to send the fields it does not want to change as well.
ToolResult update_project(AppState& app, const UpdateProjectParam& arguments) {
    return json_result(TRY(update_project_impl(app.db, arguments.project)));
}

ToolResult delete_project(AppState& app, const IdParam& arguments) {
    // Takes the whole application state, unlike create and update, which need just the database. A
    // refusal or failure returns from here, so "deleted" is not reported for a project that is
    // still there.
    TRY(delete_project_impl(app, arguments.id));
    return confirmation("deleted");
}

ToolResult get_project_dashboard(AppState& app, const ProjectIdParam& arguments) {
    return json_result(TRY(get_project_dashboard_impl(app, arguments.project_id)));
}

ToolResult get_project_scans(AppState& app, const ProjectIdParam& arguments) {
    return json_result(TRY(get_project_scans_impl(app, arguments.project_id)));
}

ToolResult get_project_schedules(AppState& app, const ProjectIdParam& arguments) {
    return json_result(TRY(app.db.get_project_schedules(arguments.project_id)));
}

}  // namespace

// The get_projects text gives the rank of a missing business as the number 20, while brief_row
// uses max_rank. The brief field list in ProjectsParam is likewise written out by hand, so both
// texts need to follow a change in brief_row.
Tools project_tools() {
    return {
        tool("get_projects", get_projects,
             "List projects in Korvalune. Each project has kind \"client\" (a paying client) "
             "or \"prospect\" (scanned for a sales pitch). Pass kind to list only one. Pass "
             "brief: true for small summary rows without the per-point rank arrays (much "
             "smaller with many projects); each brief row's last_scan_avg_rank uses the "
             "product's Average Rank definition — average rank over every point that was "
             "searched, counting points where the business was not found as rank 20; null "
             "when the newest scan searched none."),
        tool("get_project", get_project, "Get a single project by its ID."),
        tool("create_project", create_project,
             "Create a new project. Returns the created Project (with generated id). Server "
             "applies default grid_size (from settings or 7), grid_spacing (1000m) and "
             "grid_shape if not provided. Set kind: \"prospect\" for a business scanned only "
             "to pitch it (it stays out of the user's client list); omit it, or pass "
             "\"client\", for a paying client."),
        tool("update_project", update_project,
             "Update an existing project (full replace). Fetch with get_project first, change "
             "fields (e.g. append a keyword to keywords[]), then resubmit the whole Project. "
             "This is how you add or remove keywords. Full replace: echo kind back unchanged, "
             "because an omitted kind resets to \"client\" (set it to \"client\" deliberately "
             "to convert a prospect)."),
        tool("delete_project", delete_project,
             "Delete a project by ID. Also deletes its scans, results, and prospect reports "
             "(cascade). Destructive. Rejects if the project has a scan running or queued — "
             "cancel it first."),
        tool("get_project_dashboard", get_project_dashboard,
             "Get the project dashboard: the project's scan history (one row per scan with "
             "average rank, found %, cost in USD, and provider source native|dataforseo) plus "
             "header stats (total scans, keywords tracked, total cost). Unlike "
             "get_project_scans, an unknown project id is an explicit \"Project not found\" "
             "error rather than an empty list."),
        tool("get_project_scans", get_project_scans, "List all scans for a project, newest first."),
        tool("get_project_schedules", get_project_schedules, "List all schedules for a specific project."),
    };
}

}  // namespace korvalune::mcp
