/*
 * Runs the schedules that have fallen due, either from a background thread or at a caller's
 * request. Both ways hold `runs_mutex`, gather project, settings, keywords and next run in a
 * `DueRun`, and store the next run before they queue a scan. The timer's way then tells a run that
 * is merely late from a missed one, which is skipped, caught up on or left to the user; a
 * requested run goes straight to the queue. Errors on the timer's way end in the log, while a
 * request hands them back to its caller.
 */
#include "scheduler/scheduler.h"

#include <algorithm>
#include <mutex>

#include "base/log.h"
#include "base/text.h"
#include "scheduler/next_run.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;

constexpr auto first_check_delay = 5s;
constexpr auto check_interval = 30s;
// The limit itself is still in time: a run due at 09:00:00 is queued as usual at 09:15:00 and
// counts as missed from 09:15:01.
constexpr auto missed_after = 15min;
/// With the next run closer than this, a missed one is not worth catching up.
constexpr auto catch_up_margin = 24h;

/// The timer's checks and the runs asked for at once take turns, so that neither works from a list of
/// schedules that the other has just moved on.
std::mutex runs_mutex;

// The project's keywords decide both the order and what can be scanned, so a selected keyword that
// has left the project drops out. The result can be empty, which `has_keywords` deals with.
std::vector<std::string> schedule_keywords(const Schedule& schedule, const Project& project) {
    std::vector<std::string> keywords = project.keywords;
    if (schedule.scan_all_keywords) return keywords;

    const auto selected = schedule.selected_keywords.value_or(std::vector<std::string>{});
    if (selected.empty()) {
        // With nothing selected, the project's first keyword stands in. The minimum keeps `resize`
        // from adding an empty keyword to a project that has none.
        keywords.resize(std::min<size_t>(keywords.size(), 1));
    } else {
        std::erase_if(keywords, [&](const std::string& keyword) {
            return std::ranges::none_of(selected,
                                        [&](const auto& choice) { return trim(choice) == keyword; });
        });
    }
    return keywords;
}

// Works on its own copy of the settings, so the overrides hold for this run alone. A field that
// the schedule leaves unset keeps the general setting; a scan type other than "dataforseo"
// switches that service off.
AppSettings with_overrides(AppSettings settings, const Schedule& schedule) {
    if (schedule.scan_type) settings.dataforseo_enabled = schedule.scan_type == "dataforseo";
    if (schedule.api_mode) settings.dataforseo_mode = *schedule.api_mode;
    return settings;
}

/// One run that has fallen due.
struct DueRun {
    // The services and the schedule are only referred to, so both must outlive the run.
    const SchedulerServices& services;
    const Schedule& schedule;
    Project project;
    AppSettings settings;
    Instant now;
    Instant next_run;
    // Has to stay below `schedule` and `project`: members are initialised in the order of their
    // declaration, and this one reads both.
    std::vector<std::string> keywords = schedule_keywords(schedule, project);

    void log(LogSeverity severity, std::string_view event, const std::string& description) const {
        // The schedule in hand keeps its old `next_run_at` even after `move_on`, so the entry
        // names the time this run was due, not the next one.
        services.db.log(LogCategory::Schedule, severity, event, description,
                        Json::object({{"project_id", project.id},
                                      {"schedule_id", schedule.id},
                                      {"scheduled_at", schedule.next_run_at}}));
    }
};

Result<> queue_scans(const DueRun& run) {
    int queued = 0;
    for (const std::string& keyword : run.keywords) {
        // A keyword that cannot be queued is logged and passed over, so the remaining ones still
        // get their turn.
        if (const auto scan = run.services.queue_scan(run.project, keyword, run.settings)) {
            ++queued;
        } else {
            run.log(LogSeverity::Error, "schedule_failed",
                    fmt::format("Scheduled scan of '{}' for '{}' could not be queued: {}", keyword,
                                run.project.name, scan.error()));
        }
    }
    // A run is recorded only if at least one of its scans was queued.
    if (queued == 0) return {};
    run.log(LogSeverity::Info, "schedule_triggered",
            fmt::format("Schedule for '{}' queued {}", run.project.name, counted(queued, "scan")));
    return run.services.db.record_schedule_run(run.schedule.id, format_run_time(run.now),
                                               format_run_time(run.next_run));
}

Result<> handle_missed(const DueRun& run) {
    const auto log_missed = [&](std::string_view outcome) {
        run.log(LogSeverity::Info, "schedule_missed",
                fmt::format("A scheduled scan for '{}' was missed and {}", run.project.name, outcome));
    };
    const MissedScheduleAction action = run.settings.missed_schedule_action;

    if (action == MissedScheduleAction::Skip) {
        log_missed("is skipped");
    } else if (run.next_run - run.now < catch_up_margin) {
        // Checked before the action, so it holds for catching up and for asking alike. If Monday's
        // 09:00 run of a weekly schedule is noticed on Sunday at 10:00, the next is 23 hours off
        // and the missed one is dropped.
        log_missed("is skipped, as its next run is less than a day away");
    } else if (action == MissedScheduleAction::Run) {
        run.log(LogSeverity::Info, "schedule_catch_up",
                fmt::format("Running the missed scheduled scan for '{}' now", run.project.name));
        return queue_scans(run);
    } else {
        log_missed("waits for your decision");
        // Kept in the shared list until a decision is made; the event carries the whole list, not
        // just this entry.
        run.services.missed.add({run.schedule.id, run.project.id, run.project.name, run.schedule.next_run_at,
                                 run.keywords.size(), !run.settings.dataforseo_enabled});
        run.services.events.emit_event("missed-schedules", run.services.missed.list());
    }
    return {};
}

/// Moves the schedule on to its next run before anything is queued: with a store that cannot be written, each
/// check would otherwise pay for the same scans.
Result<> move_on(const DueRun& run) {
    const std::string next_run_at = format_run_time(run.next_run);
    TRY(run.services.db.set_schedule_next_run(run.schedule.id, next_run_at));
    run.services.events.emit_event("schedule-advanced", Json::object({{"schedule_id", run.schedule.id},
                                                                      {"project_id", run.schedule.project_id},
                                                                      {"next_run_at", next_run_at}}));
    return {};
}

/// Whether the run has keywords to scan; logs that it was skipped when it has none.
bool has_keywords(const DueRun& run) {
    if (!run.keywords.empty()) return true;
    run.log(LogSeverity::Warning, "schedule_skipped",
            fmt::format("Schedule for '{}' was skipped: none of its keywords is still in the project",
                        run.project.name));
    return false;
}

// Takes one schedule through a check. However many runs were missed, they count as one, because
// the next run is computed from `now` and not from the time that was due.
Result<> run_if_due(const SchedulerServices& services, const Schedule& schedule) {
    const Instant now = services.clock.now();
    const std::optional<Timestamp> due_at = parse_rfc3339(schedule.next_run_at.value_or(""));
    // An empty optional compares as less than any value, so a schedule without a readable next run
    // gets past this line. It is then given one by `move_on` and leaves at the `!due_at` test
    // without scanning.
    if (!schedule.enabled || due_at > Timestamp(now)) return {};

    std::optional<Project> project = TRY(services.db.get_project(schedule.project_id));
    if (!project) return {};
    const DueRun run{services,
                     schedule,
                     std::move(*project),
                     with_overrides(TRY(services.db.get_settings()), schedule),
                     now,
                     compute_next_run(schedule, now)};
    // If this fails, the error leaves the function here and the schedule is still due at the next
    // check.
    TRY(move_on(run));
    if (!due_at || !has_keywords(run)) return {};
    return Timestamp(now).seconds - due_at->seconds > missed_after ? handle_missed(run) : queue_scans(run);
}

}  // namespace

Result<> run_schedule_now(const SchedulerServices& services, const Schedule& schedule) {
    const std::scoped_lock lock(runs_mutex);
    std::optional<Project> project = TRY(services.db.get_project(schedule.project_id));
    if (!project) return fail("Project not found");

    const Instant now = services.clock.now();
    const std::optional<Timestamp> regular = parse_rfc3339(schedule.next_run_at.value_or(""));
    Schedule due = schedule;
    // The copy is made due now, so that the log entries show the time of the request. It must live
    // as long as `run`, which refers to it.
    due.next_run_at = format_run_time(now);
    const DueRun run{services,
                     due,
                     std::move(*project),
                     with_overrides(TRY(services.db.get_settings()), schedule),
                     now,
                     regular > Timestamp(now) ? Instant(regular->seconds) : compute_next_run(schedule, now)};
    TRY(move_on(run));
    if (!has_keywords(run)) return {};
    return queue_scans(run);
}

void run_due_schedules(const SchedulerServices& services) {
    const std::scoped_lock lock(runs_mutex);
    // Read under the lock, so that a run just requested has already stored the next run seen here.
    const auto schedules = services.db.get_schedules();
    if (!schedules) return log_error("[Scheduler] Failed to read the schedules: {}", schedules.error());
    for (const Schedule& schedule : *schedules) {
        // One schedule's failure is logged and does not hold up those after it.
        if (const auto ran = run_if_due(services, schedule); !ran) {
            log_error("[Scheduler] Failed to run schedule {}: {}", schedule.id, ran.error());
        }
    }
}

std::jthread start_scheduler(SchedulerServices services) {
    // The thread owns its copy of the services, but the objects these refer to must outlive it.
    // `sleep_for` returning false ends the loop; a check under way is finished first.
    return std::jthread([services = std::move(services)](const std::stop_token& stop) {
        for (auto pause = first_check_delay; services.clock.sleep_for(pause, stop); pause = check_interval) {
            run_due_schedules(services);
        }
    });
}

}  // namespace korvalune
