import { useEffect, useState } from "react";
import { useLocation, useNavigate, useParams } from "react-router";
import { toast } from "sonner";
import { useLatest, useProjectScansLoader, useScanContext } from "../../state";
import { liveScanId, projectPath, scanPath, type ScanPageState } from "../paths";
import { newestCompleted } from "./scanNavigation";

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

  // The live address keeps showing the scan that it has followed, also when that was cancelled or failed.
  const [watched, setWatched] = useState<{ id: string; keyword: string } | null>(null);
  const toWatch = isLiveAddress ? (runningScanId ?? watched?.id) : undefined;
  if (toWatch !== watched?.id) setWatched(toWatch ? { id: toWatch, keyword: activeKeyword ?? "" } : null);

  const keepsLive = watched !== null || openedForStart;
  const isMissing = scanId !== undefined && !isLiveAddress && !shownScan;
  const isSettled = !loading && !error;
  const fallbackId = isLiveAddress && !keepsLive && isSettled ? newestCompleted(scans)?.id : undefined;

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
    reloadScans: refetch,
    isLiveAddress,
    /** The address names a scan that is not among the project's, or not yet. */
    isMissing,
    shownScan,
    viewsRunningScan,
    isScanning: runningScanId !== null || (openedForStart && !watched && !lastScanEnded),
    openedForStart,
    /** The scan whose results belong on screen. */
    viewedScan: watched ?? shownScan,
  };
}

export type ScanRoute = ReturnType<typeof useScanRoute>;
