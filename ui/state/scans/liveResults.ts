import { logUiMemory, type ScanResult } from "../../api";

/** The point results that arrived while each scan ran, in the order in which the scans got their first. */
export type LiveResults = ReadonlyMap<string, ScanResult[]>;

// Both bounds keep a window that stays open for days from growing.
const resultsPerScan = 200;
const scansKept = 5;

export function appendLiveResult(live: LiveResults, scanId: string, result: ScanResult | null): LiveResults {
  const existing = live.get(scanId) ?? [];
  if (!result || existing.some(({ id }) => id === result.id)) return live;
  const next = [...existing, result].slice(-resultsPerScan);
  logUiMemory("live_result_append", {
    scanId,
    existingLength: existing.length,
    nextLength: next.length,
    retainedScanIds: live.size,
    liveResultsCap: resultsPerScan,
  });
  return new Map(live).set(scanId, next);
}

export function pruneLiveResults(live: LiveResults): LiveResults {
  if (live.size <= scansKept) return live;
  logUiMemory("live_results_pruned", { beforeScanIds: live.size, afterScanIds: scansKept });
  return new Map([...live].slice(-scansKept));
}
