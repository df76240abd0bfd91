import type { Scan } from "../../api";
import { compareNames } from "../../kit";
import { scanTime } from "../../state";

const isCompleted = (scan: Scan) => scan.status === "completed";

/** The newest completed scan of a list that has the newest first. */
export function newestCompleted(scans: Scan[]): Scan | undefined {
  return scans.find(isCompleted);
}

/**
 * The newest scan that ended with points stored, however it ended, else the newest completed one: what the live
 * address showed last. A scan that failed or was cancelled after some of its points keeps those.
 */
export function newestRun(scans: Scan[]): Scan | undefined {
  const hasEndedWithPoints = ({ status, completed_points }: Scan) =>
    status !== "running" && status !== "pending" && completed_points > 0;
  return scans.find(hasEndedWithPoints) ?? newestCompleted(scans);
}

export interface KeywordScanNavigation {
  /** Counted from 1, oldest first; 0 when the shown scan did not complete. */
  position: number;
  count: number;
  older?: Scan;
  newer?: Scan;
}

/** Where the shown scan stands among the completed scans of its keyword. */
export function keywordScanNavigation(scans: Scan[], shown: Scan | undefined): KeywordScanNavigation {
  const series = scans
    .filter((scan) => isCompleted(scan) && scan.keyword === shown?.keyword)
    .sort((a, b) => scanTime(a) - scanTime(b));
  const index = series.findIndex((scan) => scan.id === shown?.id);
  const neighbours = index < 0 ? {} : { older: series[index - 1], newer: series[index + 1] };
  return { position: index + 1, count: series.length, ...neighbours };
}

export function latestScanPerKeyword(scans: Scan[]): Scan[] {
  const latest = new Map<string, Scan>();
  for (const scan of scans.filter(isCompleted)) {
    const known = latest.get(scan.keyword);
    if (!known || scanTime(scan) > scanTime(known)) latest.set(scan.keyword, scan);
  }
  return [...latest.values()].sort((a, b) => compareNames(a.keyword, b.keyword));
}
