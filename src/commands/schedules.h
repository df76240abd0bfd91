#pragma once

#include "commands/command.h"
#include "models/schedule.h"

namespace korvalune {

/// Keeping schedules, and deciding on missed runs. None queues a scan: to run a schedule now is to make it
/// due, for the scheduler's next check.
Commands schedule_commands();

/// Gives the schedule its id, its creation time and its next run.
Result<Schedule> create_schedule_impl(Database& db, Schedule schedule);
Result<Schedule> create_schedule_from_input_impl(Database& db, CreateScheduleInput input);
/// Works the next run out afresh, also for a paused schedule.
Result<> update_schedule_impl(Database& db, Schedule schedule);
/// An id that names no schedule is no error.
Result<> delete_schedule_impl(Database& db, const std::string& schedule_id);

}  // namespace korvalune
