import { useCallback, useEffect, useMemo, useRef } from "react";
import { invoke, type Project, type ScanHistoryRow } from "../../api";
import { useUndoableDelete } from "../../kit";
import { useLoader, useScanSelection, useWindowFocus } from "../../state";
import { dashboardStats, summarizeKeywords } from "./history/keywordSummaries";
import {
  failedOrCancelledScans,
  isApiScan,
  matchesHistoryFilter,
  type HistoryFilter,
} from "./history/scanRows";
import { useHistoryViewPrefs } from "./historyViewPrefs";

/** The dashboard with the time that it was read at, from which every age and range is measured. */
export async function loadDashboard(projectId: string) {
  return { ...(await invoke("get_project_dashboard", { projectId })), now: Date.now() };
}

/** The key under which a project page's first dashboard load is held while the page opens. */
export function dashboardLoadKey(projectId: string): string {
  return `get_project_dashboard ${projectId}`;
}

function useDashboard(projectId: string) {
  const load = useCallback(async () => {
    try {
      return await loadDashboard(projectId);
    } catch (error) {
      console.error("Failed to load project dashboard:", error);
      throw error;
    }
  }, [projectId]);
  const { data, loading, refetch } = useLoader(
    load,
    null,
    "Failed to load project dashboard",
    dashboardLoadKey(projectId),
  );
  useWindowFocus(refetch);

  // A scan gets its row when it begins to report progress, and its figures when it ends.
  const activity = useScanSelection(({ activeProjectId, activeScanId, progress, isScanningAll }) =>
    activeProjectId === projectId ? [activeScanId, progress?.scan_id, isScanningAll].join() : "",
  );
  const seenActivity = useRef(activity);
  useEffect(() => {
    if (activity !== seenActivity.current) void refetch();
    seenActivity.current = activity;
  }, [activity, refetch]);

  return { dashboard: data, loading, reload: refetch };
}

function defaultRange(scans: ScanHistoryRow[], now: number): HistoryFilter["range"] {
  const isRecent = (scan: ScanHistoryRow) =>
    scan.status === "completed" && matchesHistoryFilter(scan, { range: "90", source: "all" }, now);
  return scans.some(isRecent) ? "90" : "all";
}

/** A project's scans, less those whose deletion can still be undone, and what they add up to under the filter. */
export function useScanHistory({ id, keywords }: Project) {
  const { dashboard, loading, reload } = useDashboard(id);
  const [prefs, changePrefs] = useHistoryViewPrefs(id);
  const { pending, remove } = useUndoableDelete((scanId) => invoke("delete_scan", { scanId }), reload);
  const now = dashboard?.now ?? 0;

  const figures = useMemo(() => {
    const scans = dashboard?.scans.filter((scan) => !pending.has(scan.id)) ?? [];
    const hasApiScans = scans.some(isApiScan);
    const hasBothSources = hasApiScans && !scans.every(isApiScan);
    const filter: HistoryFilter = {
      range: prefs.range ?? defaultRange(scans, now),
      source: hasBothSources ? prefs.source : "all",
    };
    const summaries = summarizeKeywords(scans, keywords, filter, now);
    const stats = dashboardStats(summaries, scans, dashboard?.spend ?? [], filter, now);
    return {
      scans,
      hasApiScans,
      hasBothSources,
      filter,
      summaries,
      stats,
      failed: failedOrCancelledScans(scans),
    };
  }, [dashboard, pending, prefs.range, prefs.source, keywords, now]);

  const deleteScan = (scanId: string) => remove(scanId, "Scan deleted");
  return { ...figures, totals: dashboard?.stats, loading, now, prefs, changePrefs, reload, deleteScan };
}

export type ScanHistory = ReturnType<typeof useScanHistory>;
