import type { ScanHistoryRow } from "../../../api";
import { formatDate, formatDateTime, formatTime, missingValue, scanTime } from "../../../state";
import { isApiScan } from "./scanRows";

export function formatShare(percent: number | null): string {
  return percent === null ? missingValue : `${Math.round(percent)}%`;
}

export function sourceLabel(row: ScanHistoryRow): string {
  return isApiScan(row) ? "API" : "Local";
}

function dateOf(row: ScanHistoryRow | null): Date | null {
  const time = row ? scanTime(row) : 0;
  return time === 0 ? null : new Date(time);
}

export function scanDate(row: ScanHistoryRow | null): string {
  return formatDate(dateOf(row), { year: false });
}

export function scanDateTime(row: ScanHistoryRow): string {
  return formatDateTime(dateOf(row), { year: false });
}

/** The date and the time apart, for a narrow column that may put them on two lines. */
export function scanDateAndTime(row: ScanHistoryRow): [date: string, time: string] {
  const date = dateOf(row);
  if (!date) return [missingValue, ""];
  const [whole, time] = [scanDateTime(row), formatTime(date)];
  return [whole.slice(0, whole.length - time.length).trimEnd(), time];
}

/** Each unit with how many of it make the next. */
const ageUnits = [
  ["m", 60],
  ["h", 24],
  ["d", 30],
  ["mo", 12],
] as const;

export function relativeAge(time: string | null | undefined, now: number): string {
  let age = Math.floor((now - Date.parse(time ?? "")) / 60_000);
  if (Number.isNaN(age)) return missingValue;
  if (age < 1) return "just now";
  for (const [unit, perNextUnit] of ageUnits) {
    if (age < perNextUnit) return `${age}${unit} ago`;
    age = Math.floor(age / perNextUnit);
  }
  return `${age}y ago`;
}
