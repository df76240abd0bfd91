#pragma once

#include "base/record.h"

namespace korvalune {

enum class ScheduleFrequency { Weekly, Biweekly, Monthly };
Enumeration enumeration(ScheduleFrequency);

/// A recurring scan of a project.
struct Schedule {
    std::string id;
    std::string project_id;
    ScheduleFrequency frequency = ScheduleFrequency::Weekly;
    std::optional<int32_t> day_of_week;  ///< 0 is Sunday.
    std::optional<int32_t> day_of_month;
    std::string time_of_day;  ///< "HH:MM", local time.
    bool enabled = false;
    bool scan_all_keywords = false;
    std::optional<std::vector<std::string>> selected_keywords;
    std::optional<std::string> scan_type;  ///< "native" or "dataforseo"; none follows the settings.
    std::optional<std::string> api_mode;   ///< "live", "priority" or "standard"; none follows the settings.
    std::optional<std::string> last_run_at;
    std::optional<std::string> next_run_at;
    std::string created_at;

    static Record<Schedule> record();
    bool operator==(const Schedule&) const = default;
};

/// The part of a new schedule that its creator supplies.
struct CreateScheduleInput {
    std::string project_id;
    ScheduleFrequency frequency = ScheduleFrequency::Weekly;
    std::optional<int32_t> day_of_week;
    std::optional<int32_t> day_of_month;
    std::string time_of_day;
    bool enabled = false;
    bool scan_all_keywords = false;
    std::optional<std::vector<std::string>> selected_keywords;
    std::optional<std::string> scan_type;
    std::optional<std::string> api_mode;

    static Record<CreateScheduleInput> record();
};

}  // namespace korvalune
