import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useLatest, useScanContext } from "../../state";
import { scanPath } from "../paths";
import type { ScanRoute } from "./useScanRoute";

interface AutoExport {
  enabled: boolean;
  /** A picture is being taken or about to be. */
  isBusy: boolean;
  armExport(scanId: string): void;
}

/** Keeps the list of scans fresh, and moves on to a scan that has completed when the user is waiting for it. */
export function useScanEnds(projectId: string, route: ScanRoute, autoExport: AutoExport): void {
  const { lastScanEnded, isScanningAll } = useScanContext();
  const latest = useLatest({ route, autoExport, navigate: useNavigate() });
  // A scan can end before its page has appeared; any other end from before that is old news.
  const seen = useRef({ end: route.openedForStart ? null : lastScanEnded, isScanningAll });
  const [completedIds, setCompletedIds] = useState<string[]>([]);

  useEffect(() => {
    const before = seen.current;
    const end = lastScanEnded;
    seen.current = { end, isScanningAll };
    if (end === before.end || end?.projectId !== projectId) return;

    void latest.current.route.reloadScans().then(() => {
      const { route, autoExport } = latest.current;
      const isAwaited = route.isLiveAddress || before.isScanningAll || autoExport.enabled;
      if (end.status === "completed" && isAwaited) setCompletedIds((waiting) => [...waiting, end.scanId]);
    });
  }, [projectId, lastScanEnded, isScanningAll, latest]);

  // Quick scans can end faster than their pictures are taken, so each waits for its turn on the map.
  const [completedId] = completedIds;
  useEffect(() => {
    if (!completedId || autoExport.isBusy) return;
    const { navigate, autoExport: current } = latest.current;
    setCompletedIds((waiting) => waiting.slice(1));
    void navigate(scanPath(projectId, completedId), { replace: true });
    if (current.enabled) current.armExport(completedId);
  }, [projectId, completedId, autoExport.isBusy, latest]);
}
