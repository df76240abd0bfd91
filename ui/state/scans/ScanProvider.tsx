import { createContext, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import type { ScanResult } from "../../api";
import { useStore } from "../store";
import type { ScanState } from "./scanState";
import { ScanTracker } from "./ScanTracker";

const noResults: ScanResult[] = [];

function contextValue(
  state: ScanState,
  { startScan, startScanAll, cancelScan, cancelQueuedScan }: ScanTracker,
) {
  const getLiveResults = (scanId: string) => state.liveResultsMap.get(scanId) ?? noResults;
  return {
    ...state,
    canStartScan: state.activeScanId === null && state.queuedScans.length === 0 && !state.isScanningAll,
    currentLiveResults: state.activeScanId ? getLiveResults(state.activeScanId) : noResults,
    getLiveResults,
    queuedScansForProject: (projectId: string) =>
      state.queuedScans.filter((scan) => scan.project_id === projectId),
    startScan,
    startScanAll,
    cancelScan,
    cancelQueuedScan,
  };
}

export type ScanContextValue = ReturnType<typeof contextValue>;

const ScanContext = createContext<ScanContextValue | null>(null);

/** Gives the sidebar and every page one view of the running and queued scans. */
export function ScanProvider({ children }: { children: ReactNode }) {
  const [tracker] = useState(() => new ScanTracker());
  useEffect(() => tracker.connect(), [tracker]);
  const state = useStore(tracker.store);
  const value = useMemo(() => contextValue(state, tracker), [state, tracker]);
  return <ScanContext value={value}>{children}</ScanContext>;
}

export function useScanContext(): ScanContextValue {
  const value = useContext(ScanContext);
  if (!value) throw new Error("useScanContext must be used within ScanProvider");
  return value;
}
