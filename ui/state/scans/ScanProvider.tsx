import {
  createContext,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
  type ReactNode,
} from "react";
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
const TrackerContext = createContext<ScanTracker | null>(null);

/** Gives the sidebar and every page one view of the running and queued scans. */
export function ScanProvider({ children }: { children: ReactNode }) {
  const [tracker] = useState(() => new ScanTracker());
  useEffect(() => tracker.connect(), [tracker]);
  const state = useStore(tracker.store);
  const value = useMemo(() => contextValue(state, tracker), [state, tracker]);
  return (
    <TrackerContext value={tracker}>
      <ScanContext value={value}>{children}</ScanContext>
    </TrackerContext>
  );
}

const outsideProvider = "useScanContext must be used within ScanProvider";

/** Every part of the scan state: whoever reads it is drawn again with each scan's progress. */
export function useScanContext(): ScanContextValue {
  const value = useContext(ScanContext);
  if (!value) throw new Error(outsideProvider);
  return value;
}

function isShallowEqual<Value>(a: Value, b: Value): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  const keys = Object.keys(a) as (keyof Value)[];
  return keys.length === Object.keys(b).length && keys.every((key) => Object.is(a[key], b[key]));
}

/**
 * The part of the scan state that a component shows, which draws it again only when that part changes: a page that
 * shows which project scans is not drawn again for each point of the scan. The selection is compared key by key.
 */
export function useScanSelection<Selected>(select: (scans: ScanContextValue) => Selected): Selected {
  const tracker = useContext(TrackerContext);
  if (!tracker) throw new Error(outsideProvider);
  const held = useRef<{ state: ScanState; select: typeof select; selected: Selected } | null>(null);
  const snapshot = () => {
    const state = tracker.store.get();
    const last = held.current;
    if (last?.state === state && last.select === select) return last.selected;
    const fresh = select(contextValue(state, tracker));
    const selected = last && isShallowEqual(last.selected, fresh) ? last.selected : fresh;
    held.current = { state, select, selected };
    return selected;
  };
  return useSyncExternalStore(tracker.store.subscribe, snapshot);
}
