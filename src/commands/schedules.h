#pragma once

#include "commands/command.h"
#include "models/schedule.h"
#include "scheduler/scheduler.h"

namespace korvalune {

/// Keeping schedules, and deciding on missed runs. To run a schedule now, or a missed run, queues its scans
/// at once, and the schedule keeps its regular next run.
Commands schedule_commands();

/// What the scheduler needs of the running program, for its timer and for the runs asked for at once.
SchedulerServices scheduler_services(AppState& app);

/// Gives the schedule its id, its creation time and its next run.
Result<Schedule> create_schedule_impl(Database& db, Schedule schedule);
Result<Schedule> create_schedule_from_input_impl(Database& db, CreateScheduleInput input);
/// Works the next run out afresh, also for a paused schedule.
Result<> update_schedule_impl(Database& db, Schedule schedule);
/// An id that names no schedule is no error.
Result<> delete_schedule_impl(Database& db, const std::string& schedule_id);

}  // namespace korvalune
