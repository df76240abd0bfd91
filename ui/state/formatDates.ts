import { displayPrefs } from "./displayPrefs";
import { missingValue } from "./formatText";

type TimeValue = Date | string | null | undefined;

interface DateOptions {
  year?: boolean;
  weekday?: boolean;
  longMonth?: boolean;
}

interface TimeOptions {
  seconds?: boolean;
}

const locales = { system: undefined, mdy: "en-US", dmy: "en-GB", ymd: undefined };
const hourCycles = { system: undefined, "12h": "h12", "24h": "h23" } as const;
const dayNames = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];

// Making a formatter costs far more than using it, and a long history shows hundreds of dates.
const formatters = new Map<string, Intl.DateTimeFormat>();

function localized(date: Date, options: Intl.DateTimeFormatOptions): string {
  const locale = locales[displayPrefs().date];
  const key = JSON.stringify([locale, options, date.getTimezoneOffset()]);
  const formatter = formatters.get(key) ?? new Intl.DateTimeFormat(locale, options);
  formatters.set(key, formatter);
  return formatter.format(date);
}

function readDate(value: TimeValue): Date | null {
  const date = new Date(value ?? NaN);
  return Number.isNaN(date.getTime()) ? null : date;
}

function yearFirst(date: Date, withYear: boolean): string {
  const padded = (value: number, digits: number) => String(value).padStart(digits, "0");
  const monthDay = `${padded(date.getMonth() + 1, 2)}-${padded(date.getDate(), 2)}`;
  return withYear ? `${padded(date.getFullYear(), 4)}-${monthDay}` : monthDay;
}

export function formatDate(value: TimeValue, { year = true, weekday, longMonth }: DateOptions = {}): string {
  const date = readDate(value);
  if (!date) return missingValue;
  if (displayPrefs().date === "ymd") {
    const text = yearFirst(date, year);
    return weekday ? `${weekdayName(date.getDay(), "short")} ${text}` : text;
  }
  return localized(date, {
    weekday: weekday ? "short" : undefined,
    month: longMonth ? "long" : "short",
    day: "numeric",
    year: year ? "numeric" : undefined,
  });
}

export function formatTime(value: TimeValue, { seconds }: TimeOptions = {}): string {
  const date = readDate(value);
  if (!date) return missingValue;
  const { time } = displayPrefs();
  return localized(date, {
    hour: time === "24h" ? "2-digit" : "numeric",
    minute: "2-digit",
    second: seconds ? "2-digit" : undefined,
    hourCycle: hourCycles[time],
  });
}

export function formatDateTime(value: TimeValue, options: DateOptions & TimeOptions = {}): string {
  const date = readDate(value);
  if (!date) return missingValue;
  const separator = displayPrefs().date === "ymd" ? " " : ", ";
  return formatDate(date, options) + separator + formatTime(date, options);
}

/** A schedule's "HH:MM" in the user's time format. Any other text is given back as it is. */
export function formatClockTime(text: string): string {
  const match = /^([01]?\d|2[0-3]):([0-5]\d)$/.exec(text.trim());
  return match ? formatTime(new Date(2000, 0, 1, Number(match[1]), Number(match[2]))) : text;
}

/** Day 0 is Sunday. */
export function weekdayName(day: number, form: "long" | "short" = "long"): string {
  const name = dayNames[day] ?? "";
  return form === "short" ? name.slice(0, 3) : name;
}

export function weekdayOrder(): number[] {
  return displayPrefs().weekStart === "monday" ? [1, 2, 3, 4, 5, 6, 0] : [0, 1, 2, 3, 4, 5, 6];
}
