import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { toast } from "sonner";
import { invoke, refusalReason, thrownMessage, type Project } from "../../api";
import { confirm } from "../../kit";
import {
  keepUnchanged,
  useEvent,
  useLoader,
  useProjectsLoader,
  useScanSelection,
  useWindowFocus,
} from "../../state";
import type { SummariesByProject } from "./projectList";

const focusPauseMs = 300;
const noSummaries: SummariesByProject = new Map();

/** The summaries, of which those that have not changed since `previous` are its own. */
async function loadSummaries(previous: SummariesByProject): Promise<SummariesByProject> {
  const summaries = keepUnchanged(
    previous.values(),
    await invoke("get_project_summaries"),
    ({ project_id }) => project_id,
  );
  return new Map(summaries.map((summary) => [summary.project_id, summary]));
}

/**
 * The projects with their figures, read again when the window regains the focus and when a scan ends; the figures
 * also when a schedule moves on to its next run. What has not changed stays the same object, so that a scan's end
 * redraws only the cards of what it changed.
 */
export function useProjects() {
  const { projects, loading, error, refetch } = useProjectsLoader();
  const [held] = useState({ summaries: noSummaries });
  // A new function for each list, so that the summaries follow it.
  const load = useMemo(
    () => (projects.length > 0 ? async () => (held.summaries = await loadSummaries(held.summaries)) : null),
    [projects, held],
  );
  const { data: summaries, refetch: refetchSummaries } = useLoader(
    load,
    noSummaries,
    "Failed to fetch summaries",
  );
  useEvent("schedule-advanced", () => void refetchSummaries());

  const focusTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(focusTimer.current), []);
  useWindowFocus(() => {
    clearTimeout(focusTimer.current);
    focusTimer.current = setTimeout(refetch, focusPauseMs);
  });

  const lastScanEnded = useScanSelection((scans) => scans.lastScanEnded);
  useEffect(() => {
    if (lastScanEnded) void refetch();
  }, [lastScanEnded, refetch]);

  const deleteProject = useCallback(
    async ({ id, name }: Project) => {
      const isConfirmed = await confirm({
        title: `Delete "${name}"?`,
        message: "This also deletes all of its scans. This cannot be undone.",
        confirmLabel: "Delete project",
        danger: true,
      });
      if (!isConfirmed) return;
      try {
        await invoke("delete_project", { id });
        await refetch();
      } catch (failure) {
        toast.error(thrownMessage(failure, "Failed to delete project"), {
          description: refusalReason(failure),
        });
      }
    },
    [refetch],
  );

  return { projects, summaries, loading, failed: error !== null, refetch, deleteProject };
}
