import { useEffect, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { toast } from "sonner";
import { invoke, type ScanProgress } from "../../api";
import { setPendingAutoExport, useEvent, useHasUnsavedWork, useLatest } from "../../state";

const logTag = "[ScanCompletionHandler]";
const busyMs = 3000;

const logFailure = (error: unknown) => console.error(`${logTag} Error:`, error);

/**
 * Opens the page of a scan that has completed, for it to export its picture, when the settings ask for that. While
 * leaving the current page would lose something, completed scans wait, and afterwards they take their turns.
 */
export function ScanCompletionHandler() {
  const navigate = useNavigate();
  const path = useLatest(useLocation().pathname);
  const hasUnsavedWork = useHasUnsavedWork();
  const [waiting, setWaiting] = useState<ScanProgress[]>([]);
  const [busy, setBusy] = useState(false);

  async function onCompleted(scan: ScanProgress) {
    const settings = await invoke("get_settings");
    const pageExportsItself = path.current.startsWith(`/project/${scan.project_id}/scan`);
    if (settings.auto_export_image && !pageExportsItself) setWaiting((scans) => [...scans, scan]);
  }

  useEvent(
    "scan-progress",
    (scan) => scan.status === "completed" && !busy && onCompleted(scan).catch(logFailure),
    logTag,
  );

  const [next] = waiting;
  useEffect(() => {
    if (!next || busy || hasUnsavedWork) return;
    const { project_id: projectId, scan_id: scanId, keyword } = next;
    setWaiting((scans) => scans.slice(1));
    setBusy(true);
    setTimeout(() => setBusy(false), busyMs);
    try {
      setPendingAutoExport({ projectId, scanId, keyword });
      toast("Auto-exporting scan result...", {
        duration: busyMs,
        description: `Navigating to project for "${keyword}" export`,
      });
      void navigate(`/project/${projectId}/scan/${scanId}`);
    } catch (error) {
      logFailure(error);
    }
  }, [next, busy, hasUnsavedWork, navigate]);

  return null;
}
