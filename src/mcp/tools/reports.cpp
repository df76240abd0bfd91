/*
 * Provides the tools that list, read, compare and delete stored reports. The handlers are thin:
 * they convert or check arguments, call a database or pipeline function and wrap its value as
 * JSON, with TRY ending the call at the first failure. Reading can block until collection is over,
 * whereas deleting turns an unfinished report away at once. A report lives in two places, its
 * database row and its image files in the data folder, and deletion clears them in that order.
 */
#include "mcp/tools/common_arguments.h"
#include "mcp/tools/registry.h"
#include "reports/pipeline/assets.h"
#include "reports/pipeline/comparison.h"
#include "reports/pipeline/stored.h"
#include "reports/pipeline/working_state.h"

namespace korvalune::mcp {
namespace {

// The two filters are independent, and leaving one out means no narrowing on that side. With only
// kind set to "client", for example, the list covers the client audits of all projects.
struct ReportListParam {
    std::optional<std::string> project_id;
    // Kept as text so that report_list can turn it into a ReportKind and answer a bad word with an
    // error of its own.
    std::optional<std::string> kind;

    static Record<ReportListParam> record() {
        return {
            "ReportListParam",
            {
                field("project_id", &ReportListParam::project_id)
                    .described("Optional Korvalune project ID to scope the list to. Omit for all projects."),
                field("kind", &ReportListParam::kind)
                    .described("Optional kind filter: \"prospect\" (sales pitches) or \"client\" (client "
                               "audits). Omit for both."),
            }};
    }
};

// Both ids are required and carry no order. The rules named in the descriptions, such as the same
// business and a complete status, are not checked in the handler but left to
// get_report_comparison_impl.
struct ReportCompareParam {
    std::string id;
    std::string other_id;

    static Record<ReportCompareParam> record() {
        return {
            "ReportCompareParam",
            {
                field("id", &ReportCompareParam::id).described("The Korvalune ID of one COMPLETE report."),
                field("other_id", &ReportCompareParam::other_id)
                    .described(
                        "The Korvalune ID of another COMPLETE report for the SAME business (same "
                        "place_id). report_get's comparables lists the candidates. Argument order does "
                        "not matter: the older report is always 'before'."),
            }};
    }
};

// Converts the kind before querying, so a word that kind_filter rejects never reaches the
// database. The result stays optional because "no filter" must be passed on as such. No row limit
// is applied here, so the 200 in the tool text has to match what list_reports does.
ToolResult report_list(AppState& app, const ReportListParam& arguments) {
    const std::optional<ReportKind> kind = TRY(kind_filter<ReportKind>(arguments.kind));
    return json_result(TRY(list_reports(app.db, arguments.project_id, kind)));
}

// Waits while the report is unfinished, then returns its full state. Running out of time is not an
// error: a report still collecting after wait_seconds is returned as it stands, and the caller can
// tell from its status.
ToolResult report_get(AppState& app, const WaitParam& arguments, CallContext& call) {
    // Created once, outside the loop, so that all passes share one wait_seconds instead of
    // starting afresh each time.
    Wait wait(app.desktop.clock, call, arguments.wait_seconds);
    // The condition does all the work, so the body is empty. The report is read again on each pass
    // because its status changes outside this function. The status is tested first, so a finished
    // report returns without waiting, and a failed lookup ends the call instead of using up the
    // wait.
    while (is_unfinished(TRY(require_report(app.db, arguments.id)).status) && wait.keep_waiting()) {
    }
    // Read separately from the loop, which looks only at the status. This way the answer reflects
    // the report after the wait and not before it.
    return json_result(TRY(report_get_impl(app.db, arguments.id)));
}

// Needs the data folder as well as the database, because the answer names image files on disk and
// not just what the row holds.
ToolResult report_get_assets(AppState& app, const IdParam& arguments) {
    return json_result(TRY(report_assets_impl(app.desktop.folders.data, app.db, arguments.id)));
}

// Passes the ids on in the order given. Deciding which report counts as "before" is left to
// get_report_comparison_impl, so do not sort them here.
ToolResult report_compare(AppState& app, const ReportCompareParam& arguments) {
    return json_result(TRY(get_report_comparison_impl(app.db, arguments.id, arguments.other_id)));
}

// Works in three steps whose order matters: check the status, delete the row, delete the files.
// The confirmation is sent only after all three have succeeded.
ToolResult report_delete(AppState& app, const IdParam& arguments) {
    // The status is kept in a variable because it is used twice, for the test and for the wording
    // of the refusal. A failed lookup ends the call here, before anything is deleted.
    const ReportStatus status = TRY(require_report(app.db, arguments.id)).status;
    // Refuses instead of waiting, unlike report_get. A caller who wants to delete such a report
    // can first call report_get with wait_seconds and then try again.
    if (is_unfinished(status))
        return fail("report is still {} — wait for collection to finish before deleting it", word_of(status));
    // Two outcomes are kept apart here: TRY passes on a database error, while false means that no
    // report was deleted, for instance because another call removed it after the status was read.
    if (!TRY(app.db.delete_report(arguments.id))) return fail("Report {} not found", arguments.id);
    // The files go last so that a failed row deletion leaves the report with its images intact.
    // The other order could leave a listed report whose images are gone.
    TRY(delete_report_assets(app.desktop.folders.data, arguments.id));
    return confirmation("deleted");
}

}  // namespace

// The tool function accepts handlers with or without a CallContext. Only report_get takes one
// here, and only its text goes through with_long_wait_rule, because it is the one handler in this
// list that can block. A new waiting tool needs both.
Tools report_tools() {
    return {
        tool("report_list", report_list,
             "List prospect reports, newest first (max 200). Each row: id, project_id, "
             "project_name, scan_id, place_id, business_name, status "
             "(queued|collecting|complete|failed), overall_score, created_at, updated_at, "
             "error. Pass project_id to scope to one project; omit it for all projects. Use "
             "this to find an existing report before creating a new one for the same business."),
        tool("report_get", report_get,
             with_long_wait_rule(
                 "Get one prospect report's full working state: a report summary (status, "
                 "overall_score, error), the parsed sections payload (null while collecting), the "
                 "score breakdown (null while collecting), the stored AI copy under ai (null until "
                 "written; headline, summary, highlights, design_critique, fix_plan, close_pitch, "
                 "tone, model, generated_at — the three outreach variants are NOT in ai), "
                 "outreach ({ email, dm, walk_in } — the stored outreach copy under its own "
                 "top-level object: null only while the whole ai object is null, and once ANY ai "
                 "field is written it is an object whose not-yet-written variants are null), and "
                 "needs — what is left to do before rendering: the AI-writable fields not yet "
                 "written, then a contact entry while no phone or website is set for the call to "
                 "action and a grid entry while a measured map has no picture, each with field, "
                 "title, max_chars, description, and writing_rules (which say which tool fills "
                 "it). needs is empty once all nine fields are written and nothing else is missing. "
                 "Also: extras { brand, money, goal, market } (brand, money, and goal "
                 "are set via report_set_extras — goal says what the report is for and shapes the "
                 "AI copy; market via report_run_market; null until set), score_version vs "
                 "current_score_version with stale_score (true when the report was scored under an "
                 "older scoring version: create a fresh report before pitching), comparables "
                 "(other COMPLETE reports of the same business in the same project, newest first, "
                 "each {id, created_at, overall_score}: candidates for report_compare), blockers "
                 "(what collection could not reach: [{section, reason, detail, resolved_by?}] — "
                 "e.g. a site that answered 403 or a bot wall; those sections are not assessed, "
                 "never failed; a blocker with resolved_by \"agent\" has since been filled by the "
                 "agent via report_set_data / report_set_assets and no longer applies) and "
                 "website_capture (\"ok\" | \"blocked\" | \"none\"; ok as soon as the app OR the "
                 "agent supplied the desktop screenshot — check it before writing "
                 "design_critique), field_states ({section: {field: \"not_collected\" | \"absent\" "
                 "| \"collected\"}}: null in sections means not collected, never absent), "
                 "editable (per writable section: fields with types, open_fields still unmeasured, "
                 "and a hint; fill them with report_set_data) and agent_supplied (what an agent "
                 "filled, with its method). While status is queued/collecting a top-level note "
                 "explains the single-worker collection queue; pass wait_seconds (max 120) to "
                 "block until collection finishes, then fill each needs entry: the AI fields via "
                 "report_set_section, the others as their writing_rules say.")),
        tool("report_get_assets", report_get_assets,
             "List a COMPLETE report's image assets with absolute file paths you can open "
             "directly with your Read/image tools: grid.png and grid-competitor.png when the "
             "APP captured the rank grids (for this business and the top competitor, named in "
             "its description: the you-vs-the-top-competitor contrast), plus the desktop and mobile "
             "website screenshots (screenshot-desktop.jpg / screenshot-mobile.jpg). Any image "
             "an AGENT supplied via report_set_assets is also .jpg — agent-supplied grids are "
             "grid.jpg / grid-competitor.jpg — and screenshots are .png only on older reports; "
             "always use the exact name each entry carries. Each entry is {name, path, "
             "description, bytes}. Files that were never captured are omitted; the list can be "
             "empty. Look at these images before writing the design_critique — describe what "
             "you actually see."),
        tool("report_compare", report_compare,
             "Compare two COMPLETE prospect reports of the SAME business (same place_id), such "
             "as a first pitch and a follow-up after new scans. The older report becomes "
             "'before' regardless of argument order. Returns formatted metric rows (Overall "
             "score, Top 3 map presence, Average map rank, Grid coverage, Rating, Reviews), "
             "each with before and after display values and a better flag (null when not "
             "comparable). Candidates for other_id come from report_get's comparables list. "
             "Use it to write follow-up outreach that cites real movement."),
        tool("report_delete", report_delete,
             "Delete a prospect report and its stored asset files by id. Destructive. Rejected "
             "while the report is still queued or collecting — wait for collection to finish "
             "first. Deleting a report never touches the scan it came from."),
    };
}

}  // namespace korvalune::mcp
