import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { useLatest, useScanContext } from "../../state";
import { scanPath } from "../paths";
import type { ScanRoute } from "./useScanRoute";

interface AutoExport {
  enabled: boolean;
  exporting: boolean;
  armExport(scanId: string): void;
}

/** Keeps the list of scans fresh, and moves on to a scan that has completed when the user is waiting for it. */
export function useScanEnds(projectId: string, route: ScanRoute, autoExport: AutoExport): void {
  const { lastScanEnded, isScanningAll } = useScanContext();
  const latest = useLatest({ route, autoExport, navigate: useNavigate() });
  // A scan can end before its page has appeared; any other end from before that is old news.
  const seen = useRef({ end: route.openedForStart ? null : lastScanEnded, isScanningAll });
  const [completedId, setCompletedId] = useState<string | null>(null);

  useEffect(() => {
    const before = seen.current;
    const end = lastScanEnded;
    seen.current = { end, isScanningAll };
    if (end === before.end || end?.projectId !== projectId) return;

    void latest.current.route.reloadScans().then(() => {
      const { route, autoExport } = latest.current;
      const isAwaited = route.isLiveAddress || before.isScanningAll || autoExport.enabled;
      if (end.status === "completed" && isAwaited) setCompletedId(end.scanId);
    });
  }, [projectId, lastScanEnded, isScanningAll, latest]);

  // The map must not change while it is being photographed.
  useEffect(() => {
    if (!completedId || autoExport.exporting) return;
    const { navigate, autoExport: current } = latest.current;
    setCompletedId(null);
    void navigate(scanPath(projectId, completedId), { replace: true });
    if (current.enabled) current.armExport(completedId);
  }, [projectId, completedId, autoExport.exporting, latest]);
}
