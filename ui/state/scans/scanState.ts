import type { ScanProgress, ScanQueueEvent, ScanStatus } from "../../api";
import type { LiveResults } from "./liveResults";

/** What the window knows of the scans in flight. */
export interface ScanState {
  activeScanId: string | null;
  progress: ScanProgress | null;
  /** The project, its name and the keyword outlast the scan briefly, so that pages can show what was scanned. */
  activeProjectId: string | null;
  activeProjectName: string | null;
  activeKeyword: string | null;
  liveResultsMap: LiveResults;
  isScanningAll: boolean;
  scanAllCurrentIndex: number;
  scanAllTotalKeywords: number;
  scanAllCurrentKeyword: string;
  queuedScans: ScanQueueEvent[];
  lastScanFailure: { scanId: string; projectId: string; keyword: string; message: string } | null;
  lastScanEnded: { scanId: string; projectId: string; keyword: string; status: ScanStatus } | null;
}

export const noActiveScan = { activeScanId: null, progress: null };
export const noProject = { activeProjectId: null, activeProjectName: null, activeKeyword: null };
export const noOutcome = { lastScanFailure: null, lastScanEnded: null };
export const noRun = {
  isScanningAll: false,
  scanAllCurrentIndex: 0,
  scanAllTotalKeywords: 0,
  scanAllCurrentKeyword: "",
};

export const idleScanState: ScanState = {
  ...noActiveScan,
  ...noProject,
  ...noOutcome,
  ...noRun,
  liveResultsMap: new Map(),
  queuedScans: [],
};
