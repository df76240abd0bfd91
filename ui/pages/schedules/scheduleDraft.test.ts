import { expect, test } from "vitest";
import type { Schedule } from "../../api";
import { draftOf, scheduleOf, type ScheduleDraft } from "./scheduleDraft";

const stored: Schedule = {
  id: "s",
  project_id: "p",
  frequency: "monthly",
  day_of_week: null,
  day_of_month: 31,
  time_of_day: "18:30",
  enabled: false,
  scan_all_keywords: false,
  selected_keywords: ["b", "gone", "a"],
  scan_type: "dataforseo",
  api_mode: null,
  last_run_at: "2026-01-31T18:30:00Z",
  next_run_at: null,
  created_at: "2026-01-01T00:00:00Z",
};

test("an untouched schedule goes back as it came, less the keywords that its project has lost", () => {
  expect(scheduleOf(draftOf(stored, ["a", "b"]), "other", stored)).toEqual({
    ...stored,
    selected_keywords: ["b", "a"],
  });
});

test.each<[Partial<ScheduleDraft>, Partial<Schedule>]>([
  [
    {},
    {
      id: "",
      frequency: "weekly",
      day_of_week: 1,
      day_of_month: null,
      time_of_day: "09:00",
      scan_type: null,
      api_mode: null,
      enabled: true,
    },
  ],
  [{ frequency: "monthly" }, { day_of_week: null, day_of_month: 1 }],
  [{ scanType: "dataforseo" }, { api_mode: "live" }],
  [
    { scanType: "native", apiMode: "standard" },
    { scan_type: "native", api_mode: null },
  ],
  [{ selectedKeywords: ["a"] }, { scan_all_keywords: true, selected_keywords: null }],
])("a new schedule with %o sends only what applies", (change, sent) => {
  expect(scheduleOf({ ...draftOf(null, ["a"]), ...change }, "p")).toMatchObject(sent);
});
