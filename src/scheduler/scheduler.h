#pragma once

#include <functional>
#include <thread>

#include "db/database.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "scheduler/missed_schedules.h"

namespace korvalune {

struct SchedulerServices {
    Database& db;
    Clock& clock;
    Events& events;
    MissedSchedules& missed;
    std::function<Result<std::string>(const Project&, const std::string& keyword, const AppSettings&)>
        queue_scan;
};

/// Queues the scans of every enabled schedule that is due, and moves it on to its next run, which it
/// announces as "schedule-advanced". One that is more than 15 minutes overdue was missed, and the settings
/// say what becomes of it.
void run_due_schedules(const SchedulerServices& services);

/// Queues the scans of an enabled schedule at once, as if it were due, and records the run; the schedule
/// keeps its regular next run. Nothing is queued when the run cannot be recorded. For any thread.
Result<> run_schedule_now(const SchedulerServices& services, const Schedule& schedule);

/// The thread that does so after 5 seconds, and then every 30.
std::jthread start_scheduler(SchedulerServices services);

}  // namespace korvalune
