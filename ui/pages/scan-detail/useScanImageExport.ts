import { useEffect, useState, type RefObject } from "react";
import { useLocation } from "react-router";
import { toast } from "sonner";
import { errorText, invoke, logUiMemory } from "../../api";
import { useBusy } from "../../kit";
import { captureMapImage, endCaptureStyling } from "../../map/capture/captureMapImage";
import { showExportToast } from "../../map/exportToast";
import type { ScanMapHandle } from "../../map/ScanMap";
import { clearPendingAutoExport, readPendingAutoExport, useLatest, useUnsavedWork } from "../../state";

const settleMs = 2500;
const giveUpMs = 15_000;

/** What the map shows, once that is a scan's own results. */
export interface ExportSubject {
  scanId: string;
  resultCount: number;
  /** The shown competitor's name. */
  variant: string | null;
}

function reportFailure(description: string): void {
  toast.error("Failed to export map", { description });
}

async function exportMap(map: ScanMapHandle, { scanId, resultCount, variant }: ExportSubject) {
  try {
    const image = await captureMapImage(map).finally(() => endCaptureStyling(map));
    if (!map.element.isConnected) return reportFailure("There is no scan on screen to export.");
    if (!image) return reportFailure("Screenshot capture returned no data. Please try again.");
    logUiMemory("export_dom_to_blob_done", { blobSize: image.size, resultCount });

    const path = await invoke("save_scan_image", { scanId, pngBase64: image.pngBase64, variant });
    logUiMemory("export_saved", { path, blobSize: image.size });
    showExportToast("Map exported", path);
  } catch (error) {
    console.error("Failed to export image:", error);
    reportFailure(errorText(error, "Please try again"));
  }
}

/** Removes the marker and gives its scan's id. The marker of another project waits for that project's page. */
function takePendingAutoExport(projectId: string): string | null {
  try {
    const pending = readPendingAutoExport();
    if (pending?.projectId !== projectId) return null;
    clearPendingAutoExport();
    return typeof pending.scanId === "string" ? pending.scanId : null;
  } catch (error) {
    console.error("[ScanDetail] Failed to process auto-export:", error);
    clearPendingAutoExport();
    return null;
  }
}

/** Saves the map as a picture: on request, and once for an armed scan as soon as that has settled on screen. */
export function useScanImageExport(
  projectId: string,
  map: RefObject<ScanMapHandle | null>,
  subject: ExportSubject | null,
) {
  const [exporting, runExport] = useBusy();
  const [armedScanId, armExport] = useState<string | null>(null);

  function handleExportImage() {
    const shownMap = map.current;
    if (shownMap && subject) void runExport(() => exportMap(shownMap, subject));
  }
  const latestExport = useLatest(handleExportImage);
  const visit = useLocation().key;

  useEffect(() => {
    const scanId = takePendingAutoExport(projectId);
    if (scanId) armExport(scanId);
  }, [projectId, visit]);

  // The next automatic export must not turn the page to its own scan before this picture is taken.
  const isBusy = exporting || armedScanId !== null;
  useUnsavedWork(isBusy);

  const isReady = !exporting && armedScanId === subject?.scanId;
  useEffect(() => {
    if (!isReady) return;
    const timer = setTimeout(() => {
      latestExport.current();
      armExport(null);
    }, settleMs);
    return () => clearTimeout(timer);
  }, [isReady, armedScanId, latestExport]);

  useEffect(() => {
    if (!armedScanId) return;
    const timer = setTimeout(() => {
      console.warn(
        "[ScanDetail] Auto-export timed out waiting for the completed scan's results — giving up.",
      );
      armExport(null);
    }, giveUpMs);
    return () => clearTimeout(timer);
  }, [armedScanId]);

  return { exporting, isBusy, armExport, handleExportImage };
}
