/*
 * Checks when a schedule runs next and what happens to runs that are due, late or asked for by
 * hand. The calendar rules are tested alone with fixed times. The other tests use a fixture that
 * stores a schedule relative to the clock, lets the scheduler look at it and records which scans
 * it would have queued; no scan is run. Times are stored in UTC, while the day and the hour of a
 * schedule are local.
 */
#include "scheduler/scheduler.h"

#include "scheduler/next_run.h"
#include "support/fake_desktop.h"
#include "support/results.h"
#include "support/samples.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using enum ScheduleFrequency;
using Texts = std::vector<std::string>;

TEST(NextRun, FollowsTheLocalCalendarAndDaylightSaving) {
    ::setenv("TZ", "America/New_York", 1);
    // New York is five hours behind UTC in winter, so 09:00 is 14:00Z. A run exactly at `now`
    // counts as past and moves on a week. Day 31 becomes 28 in February, and "noon", which is no
    // readable time, gives 09:00. On 8 March 02:30 does not exist, so the run comes at 03:00,
    // which is 07:00Z. On 1 November 01:30 comes twice, and once the first has passed the second
    // is not used.
    const std::tuple<ScheduleFrequency, int, const char*, const char*, const char*> cases[] = {
        // 5 January 2026 is a Monday.
        {Weekly, 1, "09:00", "2026-01-05T13:59:59Z", "2026-01-05T14:00:00Z"},
        {Weekly, 1, "09:00", "2026-01-05T14:00:00Z", "2026-01-12T14:00:00Z"},
        {Biweekly, 1, "9:00", "2026-01-05T14:00:00Z", "2026-01-19T14:00:00Z"},
        {Weekly, 0, "23:00", "2026-01-05T03:00:00Z", "2026-01-05T04:00:00Z"},
        {Monthly, 31, "09:00", "2026-01-31T15:00:00Z", "2026-02-28T14:00:00Z"},
        {Monthly, 1, "noon", "2026-12-02T00:00:00Z", "2027-01-01T14:00:00Z"},
        {Weekly, 0, "02:30", "2026-03-07T00:00:00Z", "2026-03-08T07:00:00Z"},  // skipped
        {Weekly, 0, "01:30", "2026-11-01T05:30:10Z", "2026-11-08T06:30:00Z"},  // repeated
    };
    for (const auto& [frequency, day, time, now, expected] : cases) {
        // The same number fills both day fields, and the frequency decides which of them matters.
        const Schedule schedule{
            .frequency = frequency, .day_of_week = day, .day_of_month = day, .time_of_day = time};
        EXPECT_EQ(format_run_time(compute_next_run(schedule, parse_rfc3339(now)->seconds)), expected) << now;
    }
    ::unsetenv("TZ");
}

// Holds one schedule for each test and collects what the scheduler does with it. Tests change
// `schedule` in memory, and `check` writes it to the database.
struct Scheduler : testing::Test {
    /// Stores the schedule with its next regular run that far ahead, and checks twice.
    void check(std::chrono::minutes overdue, std::chrono::hours until_next = 72h) {
        const Instant next = clock.now() + until_next;
        schedule.day_of_week = std::stoi(format_local("%w", next));
        schedule.time_of_day = format_local("%H:%M", next);
        schedule.next_run_at = format_run_time(clock.now() - overdue);
        // The row is replaced, so edits made by a test take effect and traces of an earlier check
        // are gone. On the first call there is nothing to delete, which is no error.
        must(db->delete_schedule(schedule.id));
        must(db->create_schedule(schedule));
        queued.clear();
        run_due_schedules(services());
        // The first look must have moved the schedule on; if not, this one would queue the same
        // keywords again and they would show up twice.
        run_due_schedules(services());
    }

    /// Notes each scan that is queued as its keyword, and the DataForSEO mode for an API scan.
    SchedulerServices services() {
        return {*db, clock, events, missed,
                [this](const Project&, const std::string& keyword, const AppSettings& settings) {
                    queued.push_back(settings.dataforseo_enabled ? keyword + " " + settings.dataforseo_mode
                                                                 : keyword);
                    return Result<std::string>("id");
                }};
    }

    Schedule stored() { return *must(db->get_schedule(schedule.id)); }

    std::unique_ptr<Database> db = open_database();
    Schedule schedule{.id = "schedule", .project_id = store_project(*db).id, .enabled = true};
    SkippingClock clock;
    RecordingEvents events;
    MissedSchedules missed;
    Texts queued;
};

// A run that is 14 minutes late still counts as on time. A selected keyword that the project does
// not have is left out, and if none remains, nothing is queued. The provider shows in the recorded
// text: "blocked drains standard" is an API scan in standard mode.
TEST_F(Scheduler, RunsWhatIsDueOnceWithItsKeywordsAndProvider) {
    check(-1min);
    EXPECT_EQ(queued, Texts{});
    check(14min);
    EXPECT_EQ(queued, Texts{"plumber"});
    EXPECT_TRUE(must(db->get_schedule(schedule.id))->last_run_at);

    schedule.selected_keywords = Texts{"gone"};
    check(0min);
    EXPECT_EQ(queued, Texts{});

    schedule.selected_keywords = Texts{"gone", "blocked drains"};
    schedule.scan_type = "dataforseo";
    schedule.api_mode = "standard";
    check(0min);
    EXPECT_EQ(queued, Texts{"blocked drains standard"});

    schedule.enabled = false;
    check(0min);
    EXPECT_EQ(queued, Texts{});
}

TEST_F(Scheduler, AMissedRunFollowsTheSettingUnlessTheNextIsNear) {
    schedule.scan_all_keywords = true;
    // Sixteen minutes is late enough to count as missed. Under the default setting the run is
    // listed and not queued, and the second missed run of the same schedule does not add another
    // entry.
    check(16min);
    check(60min);
    EXPECT_EQ(queued, Texts{});
    ASSERT_EQ(missed.list().size(), 1);
    EXPECT_EQ(events.payloads("missed-schedules").back()[size_t{0}]["keyword_count"], 2);

    must(db->update_settings({.missed_schedule_action = MissedScheduleAction::Run}));
    check(16min);
    EXPECT_EQ(queued, (Texts{"plumber", "blocked drains"}));
    // The setting says Run, but the next regular run is only 20 hours away, so the missed one is
    // passed over.
    check(16min, 20h);
    EXPECT_EQ(queued, Texts{});

    must(db->update_settings({.missed_schedule_action = MissedScheduleAction::Skip}));
    check(16min);
    EXPECT_EQ(queued, Texts{});
    EXPECT_EQ(events.payloads("missed-schedules").size(), 2);
    // Skipped or run, each run that fell due was announced once, with the run that it was moved on to.
    EXPECT_EQ(events.payloads("schedule-advanced").size(), 5);
    EXPECT_EQ(events.payloads("schedule-advanced").back()["next_run_at"],
              *must(db->get_schedule(schedule.id))->next_run_at);
}

// After the check the stored run lies 24 hours ahead, while the schedule's day and time lead to a
// moment about 72 hours ahead. A stored run still to come is kept; one that is 16 hours overdue is
// replaced by the regular one.
TEST_F(Scheduler, ARunAskedForNowIsQueuedAtOnceAndTheScheduleKeepsItsRegularTiming) {
    check(-24h);
    const std::string regular = format_run_time(compute_next_run(schedule, clock.now()));
    // A next run that it keeps, and one that no check has found overdue yet, which it moves on from.
    const std::pair<std::string, std::string> next_runs[] = {
        {format_run_time(clock.now() + 24h), format_run_time(clock.now() + 24h)},
        {format_run_time(clock.now() - 16h), regular},
    };
    for (const auto& [stored_next, kept_next] : next_runs) {
        must(db->set_schedule_next_run(schedule.id, stored_next));
        queued.clear();
        // Cut to whole seconds, because a stored time without fractions would otherwise seem to
        // lie before the request.
        const auto asked = std::chrono::floor<std::chrono::seconds>(clock.now());
        must(run_schedule_now(services(), stored()));
        EXPECT_EQ(queued, Texts{"plumber"});
        EXPECT_EQ(stored().next_run_at, kept_next);
        EXPECT_GE(parse_rfc3339(stored().last_run_at.value_or(""))->seconds, asked);

        // A check right afterwards must find nothing to do: the overdue run was covered by the one
        // asked for, so it is neither queued again nor listed as missed.
        run_due_schedules(services());
        EXPECT_EQ(queued, Texts{"plumber"});
        EXPECT_TRUE(missed.list().empty());
    }
    EXPECT_EQ(events.payloads("schedule-advanced").back()["next_run_at"], regular);
}

// A 64-bit count of nanoseconds since 1970 ends in 2262. If the year 2300 wrapped round, it would
// look like a time in the past and the run would start at once, so the stored time has to stay
// untouched.
TEST_F(Scheduler, ADueTimeBeyond2262IsNotDueYet) {
    schedule.day_of_week = 1;
    schedule.time_of_day = "09:00";
    schedule.next_run_at = "2300-01-01T00:00:00Z";
    must(db->create_schedule(schedule));
    run_due_schedules(services());
    EXPECT_EQ(queued, Texts{});
    EXPECT_EQ(must(db->get_schedule(schedule.id))->next_run_at, "2300-01-01T00:00:00Z");
}

TEST_F(Scheduler, QueuesNothingThatItCouldNotMoveOn) {
    // Only updates are refused, so `check` can still delete and create the schedule. A scan queued
    // without moving the schedule on would be queued again at each later check, which is why the
    // move has to succeed first.
    run_sql(db->path(),
            "CREATE TRIGGER full BEFORE UPDATE ON schedules BEGIN SELECT RAISE(FAIL, 'full'); END");
    check(0min);
    EXPECT_EQ(queued, Texts{});
}

}  // namespace
}  // namespace korvalune::test
