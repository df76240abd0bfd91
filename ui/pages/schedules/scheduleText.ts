import type { Schedule, ScheduleFrequency } from "../../api";
import { formatClockTime, pluralCount, weekdayName } from "../../state";

const frequencyLabels: Record<ScheduleFrequency, string> = {
  weekly: "Weekly",
  biweekly: "Bi-weekly",
  monthly: "Monthly",
};

export function frequencyLabel(frequency: ScheduleFrequency): string {
  return frequencyLabels[frequency];
}

/** The time of day and, where the schedule has one, its day. */
export function timingText({ frequency, time_of_day, day_of_week, day_of_month }: Schedule): string {
  const time = formatClockTime(time_of_day);
  if (frequency === "monthly") return day_of_month === null ? time : `${time} · Day ${day_of_month}`;
  return day_of_week === null ? time : `${time} · ${weekdayName(day_of_week, "short")}`;
}

/** The keywords that a schedule is limited to; none when it scans them all. */
export function chosenKeywords(schedule: Schedule): string[] {
  return schedule.scan_all_keywords ? [] : (schedule.selected_keywords ?? []);
}

export function keywordsText(schedule: Schedule): string {
  const { length } = chosenKeywords(schedule);
  return length === 0 ? "All keywords" : pluralCount(length, "keyword", "keywords");
}
