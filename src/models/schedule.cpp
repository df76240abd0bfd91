/*
 * Describes a stored schedule and the input that creates one, as records with keys and, for some
 * fields, an explanation. The explanations are part of the program's data and not notes to the
 * reader: those of the input end up in the JSON schema of an MCP tool, so changing their wording
 * changes what clients are told. The two records repeat ten fields, and a change to one of these
 * usually belongs in both.
 */
#include "models/schedule.h"

namespace korvalune {

// The texts keep the order of the enumerators, which is their only link to them: `Biweekly` is 1
// and so takes the second text.
Enumeration enumeration(ScheduleFrequency) {
    return {"ScheduleFrequency", {"weekly", "biweekly", "monthly"}};
}

// `selected_keywords` is the one field marked `defaulted()` here, while the input marks
// `scan_type` and `api_mode` as well. All three are optional members, so none is a value of its
// own: no scan type means that the settings decide, which differs from naming "native". In the
// explanations, adjacent literals join with nothing between them, so a line without its "\n" would
// run into the next.
Record<Schedule> Schedule::record() {
    return {
        "Schedule",
        {
            field("id", &Schedule::id),
            field("project_id", &Schedule::project_id),
            field("frequency", &Schedule::frequency),
            field("day_of_week", &Schedule::day_of_week),
            field("day_of_month", &Schedule::day_of_month),
            field("time_of_day", &Schedule::time_of_day),
            field("enabled", &Schedule::enabled),
            field("scan_all_keywords", &Schedule::scan_all_keywords),
            field("selected_keywords", &Schedule::selected_keywords)
                .defaulted()
                .described("Specific keywords to scan. Only used when `scan_all_keywords` is false\n"
                           "AND this is non-empty; otherwise falls back to the first keyword\n"
                           "(legacy behavior). Stored as JSON. Keywords here should be a subset of\n"
                           "the project's keywords (the scheduler intersects them at scan time, so\n"
                           "stale entries are harmlessly dropped)."),
            field("scan_type", &Schedule::scan_type)
                .described("Overrides the scan type of this schedule: \"native\" (the local browser) or\n"
                           "\"dataforseo\" (the API). Null inherits `AppSettings.dataforseo_enabled`.\n"
                           "Stored as a nullable text column, so that schedules without a value\n"
                           "behave exactly as before."),
            field("api_mode", &Schedule::api_mode)
                .described("Overrides the DataForSEO delivery mode of this schedule: \"live\",\n"
                           "\"priority\" or \"standard\". Matters only when `scan_type` is \"dataforseo\".\n"
                           "Null inherits `AppSettings.dataforseo_mode`.\n"
                           "Stored as a nullable text column."),
            field("last_run_at", &Schedule::last_run_at),
            field("next_run_at", &Schedule::next_run_at),
            field("created_at", &Schedule::created_at),
        }};
}

// Which day is needed depends on the frequency, and the record states that in words: both days are
// optional members, so a weekly input with `day_of_week` 0 for Sunday and no `day_of_month` has
// the intended form. Day 0 is a real value and must not be taken for a missing one. The defaulted
// fields let a client leave them out altogether.
Record<CreateScheduleInput> CreateScheduleInput::record() {
    const Record<CreateScheduleInput> fields = {
        "CreateScheduleInput",
        {
            field("project_id", &CreateScheduleInput::project_id),
            field("frequency", &CreateScheduleInput::frequency),
            field("day_of_week", &CreateScheduleInput::day_of_week)
                .described("0-6 for weekly (0 = Sunday). Required when frequency is weekly."),
            field("day_of_month", &CreateScheduleInput::day_of_month)
                .described("1-31 for monthly. Required when frequency is monthly."),
            field("time_of_day", &CreateScheduleInput::time_of_day).described("\"HH:MM\" in local time."),
            field("enabled", &CreateScheduleInput::enabled),
            field("scan_all_keywords", &CreateScheduleInput::scan_all_keywords),
            field("selected_keywords", &CreateScheduleInput::selected_keywords)
                .defaulted()
                .described("Specific keywords to scan (only when `scan_all_keywords` is false).\n"
                           "Omit/null for the legacy first-keyword behavior.\n"
                           "Has a default, so MCP clients that omit it still work."),
            field("scan_type", &CreateScheduleInput::scan_type)
                .defaulted()
                .described("Optional per-schedule scan type: `\"native\"` | `\"dataforseo\"`. Omit/null\n"
                           "to inherit the global settings.\n"
                           "Has a default, so MCP clients that omit it still work."),
            field("api_mode", &CreateScheduleInput::api_mode)
                .defaulted()
                .described("Optional per-schedule DataForSEO mode: `\"live\"` | `\"priority\"` |\n"
                           "`\"standard\"`. Only valid when `scan_type` is `\"dataforseo\"`; omit/null\n"
                           "to inherit the global mode.\n"
                           "Has a default, so MCP clients that omit it still work."),
        }};
    // `described` is called on the finished record and its result is returned, so this text
    // belongs to the input as a whole, beside those of its fields. A generated field added to
    // `Schedule` should stay out of the input and be named here.
    return fields.described(
        "Input for creating a schedule. Excludes server-owned fields (`id`,\n"
        "`created_at`, `next_run_at`, `last_run_at`) which are assigned by\n"
        "`create_schedule_impl`. Used by the MCP `create_schedule` tool so its JSON\n"
        "schema doesn't mark generated fields as required.");
}

}  // namespace korvalune
