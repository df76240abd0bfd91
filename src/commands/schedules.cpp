/*
 * Checks, stores and runs schedules. A new or changed schedule passes the field checks first, then
 * gets a next run worked out from the current time, and only then reaches the store. Runs asked
 * for at once, for one schedule or for missed ones, go to run_schedule_now with the services that
 * scheduler_services puts together. The commands that list, run and dismiss missed runs share
 * app.missed_schedules.
 */
#include "commands/schedules.h"

#include <algorithm>

#include "base/random.h"
#include "base/text.h"
#include "commands/lookups.h"
#include "db/database.h"
#include "scanner/dataforseo/prices.h"
#include "scanner/scan_engine.h"
#include "scheduler/missed_schedules.h"
#include "scheduler/next_run.h"
#include "scheduler/scheduler.h"

namespace korvalune {
namespace {

// The frequency decides which day field counts. The other one is neither checked nor cleared, so a
// monthly schedule may carry a day_of_week.
Result<> validate_timing(const Schedule& schedule) {
    if (!parse_time_of_day(schedule.time_of_day)) {
        return fail("time_of_day must be HH:MM (24-hour), got '{}'", schedule.time_of_day);
    }
    if (schedule.frequency == ScheduleFrequency::Monthly) {
        // An empty optional compares less than any number, so without this test a missing day
        // would be refused with the range message instead.
        if (!schedule.day_of_month) return fail("monthly schedule requires day_of_month (1-31)");
        if (schedule.day_of_month < 1 || schedule.day_of_month > 31) return fail("day_of_month must be 1-31");
    } else {
        if (!schedule.day_of_week)
            return fail("weekly/biweekly schedule requires day_of_week (0-6, 0=Sunday)");
        if (schedule.day_of_week < 0 || schedule.day_of_week > 6)
            return fail("day_of_week must be 0-6 (0=Sunday)");
    }
    return {};
}

// None in either field means that the global setting applies. An api_mode is accepted only beside
// an explicit "dataforseo": scan_type none with api_mode "live" is refused, while "native" without
// an api_mode passes.
Result<> validate_provider(const Schedule& schedule) {
    if (schedule.scan_type && schedule.scan_type != "native" && schedule.scan_type != "dataforseo") {
        return fail(
            R"(scan_type must be "native" or "dataforseo" (or null to inherit global settings), got '{}')",
            *schedule.scan_type);
    }
    // Everything below concerns api_mode alone, so a schedule without one is done here.
    if (!schedule.api_mode) return {};
    if (!parse_word<ApiMode>(*schedule.api_mode)) {
        return fail(
            R"(api_mode must be "live", "priority", or "standard" (or null to inherit the global mode), got '{}')",
            *schedule.api_mode);
    }
    // An empty optional is unequal to any string, so this also refuses a schedule that inherits
    // its scan type.
    if (schedule.scan_type != "dataforseo") {
        return fail(R"(api_mode requires scan_type="dataforseo" )"
                    "(api_mode is meaningless for native scans and cannot be set while inheriting)");
    }
    return {};
}

// The first failure is the one reported: timing, then keywords, then provider. An absent keyword
// list passes, and so does an empty one, while a list with an entry of blanks alone is refused.
// The keywords are only tested here, not trimmed.
Result<> validate_schedule_fields(const Schedule& schedule) {
    TRY(validate_timing(schedule));
    if (schedule.selected_keywords &&
        std::ranges::any_of(*schedule.selected_keywords,
                            [](const auto& keyword) { return trim(keyword).empty(); })) {
        return fail("selected_keywords must not contain empty strings");
    }
    return validate_provider(schedule);
}

// Counts from the system clock at the moment of the call. Creating and updating both overwrite
// next_run_at with this, whatever the caller sent.
std::string next_run_from_now(const Schedule& schedule) {
    return format_run_time(compute_next_run(schedule, std::chrono::system_clock::now()));
}

Result<std::vector<Schedule>> get_schedules(Database& db) {
    return db.get_schedules();
}

Result<std::vector<Schedule>> get_project_schedules(Database& db, const std::string& project_id) {
    return db.get_project_schedules(project_id);
}

// Works from the stored row, so changes that were not saved have no effect. A paused schedule gets
// its own message, apart from one that is not found.
Result<> run_now(AppState& app, const std::string& schedule_id) {
    const std::optional<Schedule> schedule = TRY(app.db.get_schedule(schedule_id));
    if (!schedule) return fail("Schedule not found");
    if (!schedule->enabled) return fail("This schedule is paused. Resume it to run it.");
    return run_schedule_now(scheduler_services(app), *schedule);
}

MissedSchedules::List get_missed_schedules(AppState& app) {
    return app.missed_schedules.list();
}

// Walks the missed list and not the given ids, so an id without an entry is ignored and a repeated
// id adds no run. With A and B missed once each and the ids B, B and X, only B is run and the
// answer is 1.
Result<size_t> run_missed_schedules(AppState& app, const std::vector<std::string>& schedule_ids) {
    size_t count = 0;
    for (const MissedScheduleInfo& missed : app.missed_schedules.list()) {
        if (std::ranges::count(schedule_ids, missed.schedule_id) == 0) continue;
        // An entry leaves the list only once its run is recorded, so a store error loses none. A schedule
        // that was paused or deleted since has nothing to run.
        const std::optional<Schedule> schedule = TRY(app.db.get_schedule(missed.schedule_id));
        if (schedule && schedule->enabled) TRY(run_schedule_now(scheduler_services(app), *schedule));
        app.missed_schedules.remove(missed.schedule_id);
        // Counts the entries taken off the list, including those whose schedule is paused or gone.
        ++count;
    }
    if (count > 0) {
        app.db.log(LogCategory::Schedule, LogSeverity::Info, "schedule_catch_up",
                   fmt::format("Running {} now", counted(count, "missed scheduled scan")));
    }
    return count;
}

size_t dismiss_missed_schedules(AppState& app) {
    // The number comes from clear() itself, so the log entry and the answer agree. With an empty
    // list nothing is logged.
    const size_t count = app.missed_schedules.clear();
    if (count > 0) {
        app.db.log(LogCategory::Schedule, LogSeverity::Info, "schedule_missed",
                   fmt::format("{} skipped",
                               counted(count, "missed scheduled scan was", "missed scheduled scans were")));
    }
    return count;
}

}  // namespace

SchedulerServices scheduler_services(AppState& app) {
    // The function at the end holds a reference to app.engine, so the services must not outlive
    // app. It marks its scans as ScanOrigin::Schedule, also when a user asked for the run.
    return {app.db, app.desktop.clock, app.desktop.events, app.missed_schedules,
            [&engine = app.engine](const Project& project, const std::string& keyword,
                                   const AppSettings& settings) {
                return engine.enqueue_scan(project, keyword, settings, ScanOrigin::Schedule);
            }};
}

// Works on its own copy and answers it, so the caller learns the new id and times. All checks come
// before the insert, so a refused schedule leaves no row.
Result<Schedule> create_schedule_impl(Database& db, Schedule schedule) {
    TRY(validate_schedule_fields(schedule));
    TRY(require_project(db, schedule.project_id));
    schedule.id = new_uuid();
    schedule.created_at = now_rfc3339();
    schedule.next_run_at = next_run_from_now(schedule);
    TRY(db.create_schedule(schedule));
    return schedule;
}

Result<Schedule> create_schedule_from_input_impl(Database& db, CreateScheduleInput input) {
    // The fields not named here, such as the id and the creation time, keep their defaults until
    // create_schedule_impl sets them. The strings are moved out, so input is spent afterwards.
    return create_schedule_impl(db, {
                                        .project_id = std::move(input.project_id),
                                        .frequency = input.frequency,
                                        .day_of_week = input.day_of_week,
                                        .day_of_month = input.day_of_month,
                                        .time_of_day = std::move(input.time_of_day),
                                        .enabled = input.enabled,
                                        .scan_all_keywords = input.scan_all_keywords,
                                        .selected_keywords = std::move(input.selected_keywords),
                                        .scan_type = std::move(input.scan_type),
                                        .api_mode = std::move(input.api_mode),
                                    });
}

Result<> update_schedule_impl(Database& db, Schedule schedule) {
    TRY(validate_schedule_fields(schedule));
    // The timing may have changed, which would leave the old next run wrong: a weekly run moved
    // from 09:00 to 17:00 needs a new one.
    schedule.next_run_at = next_run_from_now(schedule);
    // A store error leaves through TRY; false means that no schedule was there to update.
    if (!TRY(db.update_schedule(schedule))) return fail("Schedule not found");
    return {};
}

Result<> delete_schedule_impl(Database& db, const std::string& schedule_id) {
    return db.delete_schedule(schedule_id);
}

Commands schedule_commands() {
    return {
        command("create_schedule", create_schedule_impl, "schedule"),
        command("update_schedule", update_schedule_impl, "schedule"),
        command("delete_schedule", delete_schedule_impl, "scheduleId"),
        command("get_schedules", get_schedules),
        command("get_project_schedules", get_project_schedules, "projectId"),
        command("run_schedule_now", run_now, "scheduleId").on_caller(),
        command("get_missed_schedules", get_missed_schedules).on_caller(),
        command("run_missed_schedules", run_missed_schedules, "scheduleIds").on_caller(),
        command("dismiss_missed_schedules", dismiss_missed_schedules).on_caller(),
    };
}

}  // namespace korvalune
