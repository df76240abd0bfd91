/*
 * Tests the rules for saving schedules, running one on demand and working through missed runs.
 * Schedules start from one valid paused weekly record. Those that must run select a keyword the
 * project lacks, so a run goes through its bookkeeping without queuing a scan. Results are read
 * back from the schedule row, the log and the list of missed runs in the app's state.
 */
#include "commands/schedules.h"

#include "support/samples.h"
#include "support/test_app.h"

namespace korvalune::test {
namespace {

Schedule paused_weekly(TestApp& app) {
    // Each call also stores a new project, so the project reference is valid. The schedule counts
    // as paused until enabled is set.
    return {.project_id = store_project(app.db()).id, .day_of_week = 1, .time_of_day = "09:00"};
}

TEST(Schedules, EachRuleRefusesWithItsOwnText) {
    TestApp app;
    // Each row changes one field of a valid schedule, so no other rule can be the cause. The
    // expected texts are only the start of the message. The two api_mode rows differ: fast is no
    // known mode, while live is known but has a requirement this schedule does not meet.
    const std::tuple<const char*, Json, const char*> refusals[] = {
        {"time_of_day", "24:00", "time_of_day must be HH:MM (24-hour), got '24:00'"},
        {"time_of_day", "12:30:00", "time_of_day must be"},
        {"day_of_week", -1, "day_of_week must be 0-6"},
        {"frequency", "monthly", "monthly schedule requires day_of_month"},
        {"selected_keywords", json(R"([" "])"), "selected_keywords must not"},
        {"scan_type", "Native", "scan_type must be"},
        {"api_mode", "fast", "api_mode must be"},
        {"api_mode", "live", "api_mode requires"},
        {"project_id", "unknown", "Project not found"},
    };
    for (const auto& [key, value, start] : refusals) {
        Json schedule = paused_weekly(app);
        schedule.set(key, value);
        EXPECT_THAT(error_of(app.invoke("create_schedule", Json::object({{"schedule", schedule}}))),
                    testing::StartsWith(start));
    }
    // This schedule was never stored, so there is nothing to update.
    EXPECT_EQ(error_of(update_schedule_impl(app.db(), paused_weekly(app))), "Schedule not found");

    const Schedule stored = must(create_schedule_impl(app.db(), paused_weekly(app)));
    EXPECT_EQ(error_of(app.invoke("run_schedule_now", Json::object({{"scheduleId", stored.id}}))),
              "This schedule is paused. Resume it to run it.");
}

/// Enabled, for keywords that the project no longer has, so that running it queues nothing.
Schedule of_removed_keywords(TestApp& app) {
    Schedule schedule = paused_weekly(app);
    schedule.enabled = true;
    schedule.selected_keywords = std::vector<std::string>{"gone"};
    return must(create_schedule_impl(app.db(), schedule));
}

TEST(Schedules, ARunNowIsRecordedAtOnceAndKeepsTheRegularNextRun) {
    TestApp app;
    const Schedule schedule = of_removed_keywords(app);
    must(app.invoke("run_schedule_now", Json::object({{"scheduleId", schedule.id}})));
    const Schedule ran = *must(app.db().get_schedule(schedule.id));
    // A manual run comes on top of the regular one: the planned time must not move.
    EXPECT_EQ(ran.next_run_at, schedule.next_run_at);
    // The newest entry comes first. With no keyword left to scan, the run is recorded as skipped.
    EXPECT_EQ(must(app.db().get_logs({.category = "schedule"})).at(0).event_type, "schedule_skipped");
    EXPECT_EQ(error_of(app.invoke("run_schedule_now", Json::object({{"scheduleId", "unknown"}}))),
              "Schedule not found");
}

TEST(Schedules, AStoreErrorLeavesTheUnhandledMissedRunsWaiting) {
    TestApp app;
    std::vector<std::string> ids;
    for (int count = 0; count < 3; ++count) {
        ids.push_back(of_removed_keywords(app).id);
        app.state().missed_schedules.add({ids.back()});
    }
    // The trigger makes any update of the second schedule fail, so the run breaks off after the
    // first has been handled and before the third is reached.
    run_sql(app.db().path(), fmt::format("CREATE TRIGGER full BEFORE UPDATE ON schedules WHEN OLD.id = '{}' "
                                         "BEGIN SELECT RAISE(FAIL, 'disk full'); END",
                                         ids[1]));

    EXPECT_EQ(error_of(app.invoke("run_missed_schedules", Json::object({{"scheduleIds", ids}}))),
              "disk full");
    // Of the three missed runs only the first was taken off the list. The one that failed and the
    // one never tried remain, and dismissing them answers 2.
    EXPECT_EQ(must(app.invoke("dismiss_missed_schedules")), 2);
    EXPECT_EQ(must(app.db().get_logs({.category = "schedule"})).at(0).description,
              "2 missed scheduled scans were skipped");
}

}  // namespace
}  // namespace korvalune::test
