/*
 * Provides the tools that list, create, update and delete scan schedules. Each handler passes its
 * argument to one database or command function and adds no checks of its own, so that function's
 * failure is what the caller sees. Creating returns the new schedule, while updating and deleting
 * answer with a short confirmation. As an update replaces the whole record, a client normally
 * reads the schedules first, changes one and sends it back complete.
 */
#include "commands/schedules.h"

#include "db/database.h"
#include "mcp/tools/common_arguments.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

// The fields sit one level down, inside "input", and not at the top of the arguments. Using
// CreateScheduleInput instead of Schedule keeps the fields that the app assigns, such as id, out
// of what a client is asked for.
struct CreateScheduleParam {
    CreateScheduleInput input;

    static Record<CreateScheduleParam> record() {
        return {
            "CreateScheduleParam",
            {field("input", &CreateScheduleParam::input)
                 .described("Schedule fields the client controls. Server-owned fields (id, created_at, "
                            "next_run_at, last_run_at) are assigned automatically. Required: project_id, "
                            "frequency (weekly|biweekly|monthly), time_of_day (HH:MM), enabled, "
                            "scan_all_keywords. Weekly needs day_of_week (0-6, 0=Sunday); monthly needs "
                            "day_of_month (1-31). Optional selected_keywords (string[]) scans a specific "
                            "subset of the project's keywords when scan_all_keywords is false; omit/null for "
                            "the legacy first-keyword behavior.")}};
    }
};

// Carries a whole Schedule, so the id travels inside it and there is no separate id argument. A
// field left out is not "unchanged": by the tool text, updating a schedule that has api_mode
// "priority" without sending api_mode clears that override.
struct UpdateScheduleParam {
    Schedule schedule;

    static Record<UpdateScheduleParam> record() {
        return {
            "UpdateScheduleParam",
            {field("schedule", &UpdateScheduleParam::schedule)
                 .described("Full Schedule object including id. next_run_at is recomputed server-side.")}};
    }
};

// Takes no filter, so schedules of all projects come back together.
ToolResult get_schedules(AppState& app) {
    return json_result(TRY(app.db.get_schedules()));
}

// Returns the schedule and not just a confirmation because the id and next_run_at are assigned
// during the call, and the client needs the id for a later update or delete.
ToolResult create_schedule(AppState& app, const CreateScheduleParam& arguments) {
    return json_result(TRY(create_schedule_from_input_impl(app.db, arguments.input)));
}

// The confirmation does not contain the recomputed next_run_at; a client that needs it has to call
// get_schedules again.
ToolResult update_schedule(AppState& app, const UpdateScheduleParam& arguments) {
    TRY(update_schedule_impl(app.db, arguments.schedule));
    return confirmation("updated");
}

ToolResult delete_schedule(AppState& app, const IdParam& arguments) {
    TRY(delete_schedule_impl(app.db, arguments.id));
    return confirmation("deleted");
}

}  // namespace

// The required fields and the ranges for the days appear both here and in the text of
// CreateScheduleParam. Change them together, or a client will read two different rules.
Tools schedule_tools() {
    return {
        tool("get_schedules", get_schedules, "List all scan schedules."),
        tool("create_schedule", create_schedule,
             "Create a new scan schedule. Returns the created Schedule with generated id and "
             "computed next_run_at. Required: project_id, frequency (weekly|biweekly|monthly), "
             "time_of_day, enabled, scan_all_keywords. Weekly needs day_of_week (0-6, "
             "0=Sunday); monthly needs day_of_month (1-31). Optional selected_keywords scans a "
             "specific keyword subset when scan_all_keywords is false. Optional per-schedule "
             "scan overrides: scan_type (\"native\" local browser | \"dataforseo\" API; "
             "omit/null inherits the global settings provider) and api_mode "
             "(\"live\"|\"priority\"|\"standard\"; only valid when scan_type=\"dataforseo\", "
             "omit/null inherits the global mode)."),
        tool("update_schedule", update_schedule,
             "Update an existing schedule (full replace). next_run_at is recomputed "
             "server-side. Full replace: echo back scan_type and api_mode (along with the "
             "other fields) or they reset to inherit/global — an omitted api_mode clears any "
             "existing override."),
        tool("delete_schedule", delete_schedule, "Delete a schedule by ID. Destructive."),
    };
}

}  // namespace korvalune::mcp
