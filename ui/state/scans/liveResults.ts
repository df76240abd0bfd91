import { logUiMemory, type ScanResult } from "../../api";

/** The point results that arrived while each scan ran, in the order in which the scans got their first. */
export type LiveResults = ReadonlyMap<string, ScanResult[]>;

// Both bounds keep a window that stays open for days from growing.
const RESULTS_PER_SCAN = 200;
const SCANS_KEPT = 5;

export function appendLiveResult(live: LiveResults, scanId: string, result: ScanResult | null): LiveResults {
  const existing = live.get(scanId) ?? [];
  if (!result || existing.some(({ id }) => id === result.id)) return live;
  const next = [...existing, result].slice(-RESULTS_PER_SCAN);
  logUiMemory("live_result_append", {
    scanId,
    existingLength: existing.length,
    nextLength: next.length,
    retainedScanIds: live.size,
    liveResultsCap: RESULTS_PER_SCAN,
  });
  return new Map(live).set(scanId, next);
}

export function pruneLiveResults(live: LiveResults): LiveResults {
  if (live.size <= SCANS_KEPT) return live;
  logUiMemory("live_results_pruned", { beforeScanIds: live.size, afterScanIds: SCANS_KEPT });
  return new Map([...live].slice(-SCANS_KEPT));
}
