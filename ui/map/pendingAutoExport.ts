// Passes an automatic export from the listener that saw a scan end to the scan page that it opens.

const storageKey = "auto_export_pending";

export interface PendingAutoExport {
  projectId: string;
  scanId: string;
  keyword: string;
}

export function leavePendingAutoExport(pending: PendingAutoExport): void {
  sessionStorage.setItem(storageKey, JSON.stringify(pending));
}

/** Removes the marker and gives its scan's id. The marker of another project waits for that project's page. */
export function takePendingAutoExport(projectId: string): string | null {
  const text = sessionStorage.getItem(storageKey);
  if (text === null) return null;
  try {
    const pending: Partial<PendingAutoExport> = JSON.parse(text);
    if (pending.projectId !== projectId) return null;
    sessionStorage.removeItem(storageKey);
    return typeof pending.scanId === "string" ? pending.scanId : null;
  } catch (error) {
    console.error("[ScanDetail] Failed to process auto-export:", error);
    sessionStorage.removeItem(storageKey);
    return null;
  }
}
