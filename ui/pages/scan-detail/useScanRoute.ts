import { useEffect, useState } from "react";
import { useLocation, useNavigate, useParams } from "react-router";
import { toast } from "sonner";
import type { ScanStatus } from "../../api";
import { useLatest, useProjectScansLoader, useScanContext } from "../../state";
import { liveScanId, projectPath, scanPath, type ScanPageState } from "../paths";
import { newestRun } from "./scanNavigation";

/** Whether the live address was opened for a scan that is being started. Takes that out of the history entry. */
function useOpenedForStart(isLiveAddress: boolean): boolean {
  const { pathname, state }: { pathname: string; state: ScanPageState | null } = useLocation();
  const navigate = useLatest(useNavigate());
  const [remembered, remember] = useState(false);
  const openedForStart = isLiveAddress && (state ? Boolean(state.startingScan) : remembered);
  if (openedForStart !== remembered) remember(openedForStart);

  useEffect(() => {
    if (state?.startingScan || state?.scanStartFailed) void navigate.current(pathname, { replace: true });
  }, [state, pathname, navigate]);

  return openedForStart;
}

const isInFlight = (status: ScanStatus) => status === "running" || status === "pending";

/** Which scan the address stands for, with the project's scans. An address that stands for none is replaced. */
export function useScanRoute(projectId: string) {
  const { scanId } = useParams();
  const navigate = useLatest(useNavigate());
  const { activeProjectId, activeScanId, activeKeyword, lastScanEnded } = useScanContext();
  const { scans, loading, error, refetch } = useProjectScansLoader(projectId);

  const isLiveAddress = scanId === liveScanId;
  const runningScanId = activeProjectId === projectId ? activeScanId : null;
  const viewsRunningScan = runningScanId !== null && (isLiveAddress || scanId === runningScanId);
  const shownScan = scans.find((scan) => scan.id === scanId);
  const openedForStart = useOpenedForStart(isLiveAddress);
  // A page loaded while its scan runs knows of it from the store until the scan's next event arrives.
  const storedRun = activeScanId === null ? scans.find(({ status }) => isInFlight(status)) : undefined;
  const viewsStoredRun = storedRun !== undefined && (isLiveAddress || scanId === storedRun.id);
  // A scan started for this page may have ended before the page appeared.
  const startedEnd = openedForStart && lastScanEnded?.projectId === projectId ? lastScanEnded : undefined;

  // The live address keeps showing the scan that it has followed, also when that was cancelled or failed.
  const [watched, setWatched] = useState<{ id: string; keyword: string } | null>(null);
  const toWatch = isLiveAddress
    ? (runningScanId ?? storedRun?.id ?? watched?.id ?? startedEnd?.scanId)
    : undefined;
  if (toWatch !== watched?.id) {
    const keyword = activeKeyword ?? storedRun?.keyword ?? startedEnd?.keyword ?? "";
    setWatched(toWatch ? { id: toWatch, keyword } : null);
  }

  const keepsLive = watched !== null || openedForStart;
  const isMissing = scanId !== undefined && !isLiveAddress && !shownScan;
  const isSettled = !loading && !error;
  // After a reload the live address no longer knows the scan that it followed: the newest that ran stands for it.
  const fallbackId = isLiveAddress && !keepsLive && isSettled ? newestRun(scans)?.id : undefined;

  useEffect(() => {
    const replaceWith = (path: string) => void navigate.current(path, { replace: true });
    if (scanId === undefined) {
      replaceWith(projectPath(projectId));
    } else if (isMissing && isSettled) {
      toast.error("Scan not found for this project");
      replaceWith(projectPath(projectId));
    } else if (fallbackId) {
      replaceWith(scanPath(projectId, fallbackId));
    }
  }, [projectId, scanId, isMissing, isSettled, fallbackId, navigate]);

  return {
    scans,
    scansFailed: error !== null && !loading,
    /** The project's scans have come, which may show that one of them runs. */
    scansKnown: isSettled,
    reloadScans: refetch,
    isLiveAddress,
    /** The address names a scan that is not among the project's, or not yet. */
    isMissing,
    shownScan,
    viewsRunningScan,
    /** The scan on screen is under way, whether this window follows it yet or not. */
    viewsScanInFlight: viewsRunningScan || viewsStoredRun,
    isScanning:
      runningScanId !== null || storedRun !== undefined || (openedForStart && !watched && !lastScanEnded),
    openedForStart,
    /** The scan whose results belong on screen. */
    viewedScan: watched ?? shownScan,
  };
}

export type ScanRoute = ReturnType<typeof useScanRoute>;
