import { useEffect, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";
import { toast } from "sonner";
import { invoke, type ScanProgress } from "../../api";
import { setPendingAutoExport, useEvent, useHasUnsavedWork, useLatest } from "../../state";

const TAG = "[ScanCompletionHandler]";
const BUSY_MS = 3000;

/**
 * Opens the page of a scan that has completed, for it to export its picture, when the settings ask for that. It waits
 * for as long as leaving the current page would lose the user's input.
 */
export function ScanCompletionHandler() {
  const navigate = useLatest(useNavigate());
  const path = useLatest(useLocation().pathname);
  const hasUnsavedWork = useHasUnsavedWork();
  const [waiting, setWaiting] = useState<ScanProgress | null>(null);
  const busy = useRef(false);

  async function onCompleted(scan: ScanProgress) {
    const settings = await invoke("get_settings");
    const pageExportsItself = path.current.startsWith(`/project/${scan.project_id}/scan`);
    if (!settings.auto_export_image || pageExportsItself || busy.current) return;
    busy.current = true;
    setWaiting(scan);
  }

  useEvent(
    "scan-progress",
    (scan) => {
      if (scan.status === "completed" && !busy.current)
        onCompleted(scan).catch((error) => console.error(`${TAG} Error:`, error));
    },
    TAG,
  );

  useEffect(() => {
    if (!waiting || hasUnsavedWork) return;
    const { project_id: projectId, scan_id: scanId, keyword } = waiting;
    setWaiting(null);
    setTimeout(() => (busy.current = false), BUSY_MS);
    try {
      setPendingAutoExport({ projectId, scanId, keyword });
      toast("Auto-exporting scan result...", {
        duration: BUSY_MS,
        description: `Navigating to project for "${keyword}" export`,
      });
      void navigate.current(`/project/${projectId}/scan/${scanId}`);
    } catch (error) {
      console.error(`${TAG} Error:`, error);
    }
  }, [waiting, hasUnsavedWork, navigate]);

  return null;
}
