import type { AppSettings, Schedule, ScheduleFrequency, ScanType } from "../../api";
import { formatClockTime, pluralCount, weekdayName } from "../../state";

const frequencyLabels: Record<ScheduleFrequency, string> = {
  weekly: "Weekly",
  biweekly: "Bi-weekly",
  monthly: "Monthly",
};

/** Where a schedule's scans go: its own choice, else where the settings send every scan. */
export function scanSourceOf(settings: AppSettings | null | undefined, schedule?: Schedule): ScanType {
  return schedule?.scan_type ?? (settings?.dataforseo_enabled ? "dataforseo" : "native");
}

/** How soon the scans of a source begin and how long each takes: a browser's search is paced, an API's is not. */
export const scanPaces: Record<ScanType, { start: string; each: string }> = {
  native: { start: "They begin within 30 seconds.", each: "scans run sequentially, ~5–9 min each" },
  dataforseo: {
    start: "They begin at once and take seconds each.",
    each: "API scans run one after another, seconds each",
  },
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
