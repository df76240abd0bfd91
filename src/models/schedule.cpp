#include "models/schedule.h"

namespace korvalune {

Enumeration enumeration(ScheduleFrequency) {
    return {"ScheduleFrequency", {"weekly", "biweekly", "monthly"}};
}

Record<Schedule> Schedule::record() {
    return {"Schedule",
            {
                field("id", &Schedule::id),
                field("project_id", &Schedule::project_id),
                field("frequency", &Schedule::frequency),
                field("day_of_week", &Schedule::day_of_week),
                field("day_of_month", &Schedule::day_of_month),
                field("time_of_day", &Schedule::time_of_day),
                field("enabled", &Schedule::enabled),
                field("scan_all_keywords", &Schedule::scan_all_keywords),
                field("selected_keywords", &Schedule::selected_keywords),
                field("scan_type", &Schedule::scan_type),
                field("api_mode", &Schedule::api_mode),
                field("last_run_at", &Schedule::last_run_at),
                field("next_run_at", &Schedule::next_run_at),
                field("created_at", &Schedule::created_at),
            }};
}

Record<CreateScheduleInput> CreateScheduleInput::record() {
    return {"CreateScheduleInput",
            {
                field("project_id", &CreateScheduleInput::project_id),
                field("frequency", &CreateScheduleInput::frequency),
                field("day_of_week", &CreateScheduleInput::day_of_week),
                field("day_of_month", &CreateScheduleInput::day_of_month),
                field("time_of_day", &CreateScheduleInput::time_of_day),
                field("enabled", &CreateScheduleInput::enabled),
                field("scan_all_keywords", &CreateScheduleInput::scan_all_keywords),
                field("selected_keywords", &CreateScheduleInput::selected_keywords),
                field("scan_type", &CreateScheduleInput::scan_type),
                field("api_mode", &CreateScheduleInput::api_mode),
            }};
}

}  // namespace korvalune
