import { useState } from "react";
import { toast } from "sonner";
import { errorText, invoke, type Project, type Schedule } from "../../api";
import { useUndoableDelete } from "../../kit";
import { useEvent, useLoader } from "../../state";
import { useSettings } from "../useSettings";
import { scanPaces, scanSourceOf } from "./scheduleText";

const notLoaded = { schedules: [] as Schedule[], projects: new Map<string, Project>() };

async function loadSchedules(): Promise<typeof notLoaded> {
  try {
    const [schedules, projects] = await Promise.all([invoke("get_schedules"), invoke("get_projects")]);
    return { schedules, projects: new Map(projects.map((project) => [project.id, project])) };
  } catch (error) {
    console.error("Failed to fetch schedules:", error);
    throw error;
  }
}

/** Every schedule with its project, and what the list can do to one. */
export function useSchedules() {
  const { data, loading, error, refetch } = useLoader(loadSchedules, notLoaded, "Failed to fetch schedules");
  useEvent("schedule-advanced", () => void refetch());
  const settings = useSettings();
  const [startingId, setStartingId] = useState<string | null>(null);
  const deletions = useUndoableDelete((scheduleId) => invoke("delete_schedule", { scheduleId }), refetch);

  async function toggle(schedule: Schedule) {
    try {
      await invoke("update_schedule", { schedule: { ...schedule, enabled: !schedule.enabled } });
      toast.success(schedule.enabled ? "Schedule paused" : "Schedule resumed");
      await refetch();
    } catch (failure) {
      console.error("Error toggling schedule:", failure);
      toast.error("Failed to update schedule");
    }
  }

  async function runNow(scheduleId: string) {
    setStartingId(scheduleId);
    try {
      await invoke("run_schedule_now", { scheduleId });
      const schedule = data.schedules.find(({ id }) => id === scheduleId);
      toast.success("Starting this schedule's scans", {
        description: `${scanPaces[scanSourceOf(settings, schedule)].start} The schedule keeps its regular timing.`,
      });
      await refetch();
    } catch (failure) {
      console.error("Error running schedule:", failure);
      toast.error(errorText(failure, "Couldn't run this schedule"));
    }
    setStartingId(null);
  }

  return {
    ...data,
    loading: loading && data === notLoaded,
    error,
    refetch,
    startingId,
    toggle,
    runNow,
    deletions,
    /** Where scans go unless their schedule says otherwise. */
    settings,
  };
}
