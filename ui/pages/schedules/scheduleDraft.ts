import type { ApiMode, Schedule, ScheduleFrequency, ScanType } from "../../api";
import { chosenKeywords } from "./scheduleText";

/** The form's values. It keeps what a choice has made irrelevant, such as the other kind of day, for a change of mind. */
export interface ScheduleDraft {
  frequency: ScheduleFrequency;
  dayOfWeek: number;
  dayOfMonth: number;
  timeOfDay: string;
  keywordMode: "all" | "selected";
  selectedKeywords: string[];
  enabled: boolean;
  scanType: ScanType | "default";
  apiMode: ApiMode | "default";
}

export interface DraftProps {
  draft: ScheduleDraft;
  edit(change: Partial<ScheduleDraft>): void;
}

export function draftOf(schedule: Schedule | null | undefined, projectKeywords: string[]): ScheduleDraft {
  return {
    frequency: schedule?.frequency ?? "weekly",
    dayOfWeek: schedule?.day_of_week ?? 1,
    dayOfMonth: schedule?.day_of_month ?? 1,
    timeOfDay: schedule?.time_of_day || "09:00",
    keywordMode: schedule && chosenKeywords(schedule).length > 0 ? "selected" : "all",
    selectedKeywords:
      schedule?.selected_keywords?.filter((keyword) => projectKeywords.includes(keyword)) ?? [],
    enabled: schedule?.enabled ?? true,
    scanType: schedule?.scan_type ?? "default",
    apiMode: schedule ? (schedule.api_mode ?? "default") : "live",
  };
}

/** The record to send. The back end fills in the id and the times of a new schedule. */
export function scheduleOf(draft: ScheduleDraft, projectId: string, existing?: Schedule | null): Schedule {
  const monthly = draft.frequency === "monthly";
  return {
    ...(existing ?? { id: "", project_id: projectId, last_run_at: null, next_run_at: null, created_at: "" }),
    frequency: draft.frequency,
    day_of_week: monthly ? null : draft.dayOfWeek,
    day_of_month: monthly ? draft.dayOfMonth : null,
    time_of_day: draft.timeOfDay,
    scan_all_keywords: draft.keywordMode === "all",
    selected_keywords: draft.keywordMode === "all" ? null : draft.selectedKeywords,
    scan_type: draft.scanType === "default" ? null : draft.scanType,
    api_mode: draft.scanType === "dataforseo" && draft.apiMode !== "default" ? draft.apiMode : null,
    enabled: draft.enabled,
  };
}
