import { expect, test } from "vitest";
import type { AppSettings } from "../api";
import { displayPrefs, displayPrefsFromSettings, setDisplayPrefs } from "./displayPrefs";
import { formatClockTime, formatDate, formatDateTime, weekdayOrder } from "./formatDates";
import { formatExtent, formatSpacing, inputToMeters, metersToInput } from "./formatDistances";

const prefer = (settings: Partial<AppSettings>) => setDisplayPrefs(displayPrefsFromSettings(settings));
const plainSpaces = (text: string) => text.replace(/\s/g, " ");
const afterMidnight = new Date(2026, 2, 7, 0, 5, 9);

test("values that are not allowed read as the defaults, and setting them again changes nothing", () => {
  prefer({});
  const held = displayPrefs();
  prefer({ date_format: "iso", time_format: "", distance_unit: "Imperial", week_start: "friday" });
  expect(displayPrefs()).toBe(held);
});

test.each([
  ["mdy", "12h", "Mar 7, 2026, 12:05 AM"],
  ["mdy", "24h", "Mar 7, 2026, 00:05"],
  ["dmy", "24h", "7 Mar 2026, 00:05"],
  ["ymd", "24h", "2026-03-07 00:05"],
])("date %s and time %s give %s", (date_format, time_format, text) => {
  prefer({ date_format, time_format });
  expect(plainSpaces(formatDateTime(afterMidnight.toISOString()))).toBe(text);
});

test("options, unreadable values and the week's start", () => {
  prefer({ date_format: "ymd", time_format: "24h", week_start: "monday" });
  expect(formatDateTime(afterMidnight, { year: false, weekday: true, seconds: true })).toBe(
    "Sat 03-07 00:05:09",
  );
  expect([null, undefined, "", "soon"].map((value) => formatDate(value))).toEqual(["—", "—", "—", "—"]);
  expect(weekdayOrder()).toEqual([1, 2, 3, 4, 5, 6, 0]);
});

test("a clock text is formatted only when it is a time of day", () => {
  prefer({ date_format: "mdy", time_format: "12h" });
  expect([" 07:45 ", "14:30", "9:5", "24:00", "10:60"].map(formatClockTime).map(plainSpaces)).toEqual([
    "7:45 AM",
    "2:30 PM",
    "9:5",
    "24:00",
    "10:60",
  ]);
});

test("metric distances", () => {
  prefer({});
  expect([500.4, NaN].map(formatSpacing)).toEqual(["500m", "—"]);
  expect([999, 1000].map(formatExtent)).toEqual(["1000 m", "1.0 km"]);
  expect(["750.5m", "0", "-3", "far"].map(inputToMeters)).toEqual([750.5, null, null, null]);
});

test("imperial distances", () => {
  prefer({ distance_unit: "imperial" });
  expect([160, 161, 500].map(formatSpacing)).toEqual(["520 ft", "0.1 mi", "0.31 mi"]);
  expect([800, 805].map(formatExtent)).toEqual(["2,600 ft", "0.5 mi"]);
  expect(inputToMeters("0.5")).toBe(805);
  expect(metersToInput(805)).toBe("0.5");
});
