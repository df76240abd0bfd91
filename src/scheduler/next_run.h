#pragma once

#include "base/time.h"
#include "models/schedule.h"

namespace korvalune {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
};

/// "HH:MM" on the 24-hour clock; the hour may have one digit.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

/// The first time after `now` that the local clock shows the schedule's day and time. A biweekly schedule
/// whose time has come today goes on in two weeks; a day past a month's end is its last. A time that daylight
/// saving skips is the end of the gap, and one that it repeats is the first of the two.
Instant compute_next_run(const Schedule& schedule, Instant now);

/// The stored form of a schedule's run times.
std::string format_run_time(Instant instant);

}  // namespace korvalune
