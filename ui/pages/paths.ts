/** Stands in a scan page's address for the project's running scan. */
export const liveScanId = "live";

export function projectPath(projectId: string): string {
  return `/project/${projectId}`;
}

export function scanPath(projectId: string, scanId: string): string {
  return `${projectPath(projectId)}/scan/${scanId}`;
}

/** What the page that starts a scan tells the scan page through the navigation. */
export interface ScanPageState {
  startingScan?: boolean;
  scanStartFailed?: boolean;
}
