const storageKey = "auto_export_pending";

/** A finished scan whose picture the scan page is to export as soon as it has drawn it. */
export interface PendingAutoExport {
  projectId: string;
  scanId: string;
  keyword: string;
}

export function setPendingAutoExport(pending: PendingAutoExport): void {
  sessionStorage.setItem(storageKey, JSON.stringify(pending));
}

/** Throws when the stored marker is not JSON. */
export function readPendingAutoExport(): Partial<PendingAutoExport> | null {
  return JSON.parse(sessionStorage.getItem(storageKey) ?? "null");
}

export function clearPendingAutoExport(): void {
  sessionStorage.removeItem(storageKey);
}
