/*
 * Works out when a schedule runs next, by the local clock, and turns such instants into UTC text.
 * `compute_next_run` asks for two candidate days, the second of which lies after today, and
 * settles for that one when the first day's time is not later than `now`.
 */
#include "scheduler/next_run.h"

#include <algorithm>

#include <cctz/time_zone.h>

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"

namespace korvalune {
namespace {

TimeOfDay time_of_day_of(const Schedule& schedule) {
    if (const auto time = parse_time_of_day(schedule.time_of_day)) return *time;
    print_diagnostic("[Scheduler] Failed to parse time_of_day '{}': not HH:MM, falling back to 09:00",
                     schedule.time_of_day);
    return {9, 0};
}

// The last day is the one before the next month's first. A day out of range is pulled into the
// month: in February 2026, 31 becomes 28 and 0 becomes 1.
cctz::civil_day day_in_month(cctz::civil_month month, int32_t day) {
    const cctz::civil_day last = cctz::civil_day(month + 1) - 1;
    return cctz::civil_day(month) + (std::clamp(day, 1, last.day()) - 1);
}

/// The schedule's day in this week or month, and the one to take if its time has passed.
std::pair<cctz::civil_day, cctz::civil_day> candidate_days(const Schedule& schedule, cctz::civil_day today) {
    if (schedule.frequency == ScheduleFrequency::Monthly) {
        const cctz::civil_month month(today);
        const int32_t day = schedule.day_of_month.value_or(1);
        // Both days start from `day` itself, so a schedule for the 31st that ran on 28 February
        // goes on to 31 March.
        return {day_in_month(month, day), day_in_month(month + 1, day)};
    }
    const cctz::civil_day sunday = cctz::prev_weekday(today + 1, cctz::weekday::sunday);
    // Counted from Sunday as 0. On Wednesday 4 March 2026, 3 gives that same day and 1 gives
    // Monday 9 March, since `today - 1` lets today itself match.
    const cctz::civil_day day =
        cctz::next_weekday(today - 1, cctz::get_weekday(sunday + schedule.day_of_week.value_or(1)));
    return {day, day + (schedule.frequency == ScheduleFrequency::Biweekly ? 14 : 7)};
}

}  // namespace

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
    const auto parts = split(text, ":");
    if (parts.size() != 2 || parts[0].size() > 2 || parts[1].size() != 2) return std::nullopt;
    // With digits only there can be no sign, so the upper bounds below are enough.
    if (!std::ranges::all_of(text, [](char c) { return is_ascii_digit(c) || c == ':'; })) return std::nullopt;
    const auto hour = parse_number<int>(parts[0]);
    const auto minute = parse_number<int>(parts[1]);
    if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
    return TimeOfDay{*hour, *minute};
}

Instant compute_next_run(const Schedule& schedule, Instant now) {
    const cctz::time_zone zone = local_zone();
    const TimeOfDay time = time_of_day_of(schedule);
    const auto run_on = [&](cctz::civil_day day) -> Instant {
        return cctz::convert(cctz::civil_second(day.year(), day.month(), day.day(), time.hour, time.minute),
                             zone);
    };
    const auto [first, second] = candidate_days(schedule, cctz::civil_day(cctz::convert(now, zone)));
    // A time equal to `now` counts as passed; otherwise a run would be its own successor.
    return run_on(first) > now ? run_on(first) : run_on(second);
}

std::string format_run_time(Instant instant) {
    return format_utc("%Y-%m-%dT%H:%M:%SZ", instant);
}

}  // namespace korvalune
