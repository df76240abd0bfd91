// What one row of a project's scan history says, alone and against the scans before it.
// A lower rank is better, so a negative change is an improvement.

import type { ScanHistoryRow } from "../../../api";
import { notFoundRank } from "../../../map/rankColors";
import { scanTime } from "../../../state";

export interface HistoryFilter {
  /** A number of days, or no limit. */
  range: "30" | "90" | "all";
  source: "all" | "native" | "dataforseo";
}

export interface RankComparison {
  delta: number | null;
  /** There is nothing to compare with because the scan before ran on another grid. */
  gridChanged: boolean;
}

export type Movement = "improved" | "declined" | "unchanged";

const dayMs = 86_400_000;
const smallestChange = 0.05;

/** The mean rank over all points of a completed scan. */
function scanMapRank(row: ScanHistoryRow): number | null {
  if (row.status !== "completed") return null;
  return row.avg_rank_all ?? (row.result_points ? (row.avg_rank ?? notFoundRank) : null);
}

export function isApiScan(row: ScanHistoryRow): boolean {
  return row.source === "dataforseo";
}

function samePoints(a: ScanHistoryRow, b: ScanHistoryRow): boolean {
  return a.grid_spacing_meters === b.grid_spacing_meters && a.total_points === b.total_points;
}

/** Scans with the same key ran on the same grid and from the same source, so their ranks compare. */
function gridKey(row: ScanHistoryRow): string {
  return `${row.grid_spacing_meters} ${row.total_points} ${row.source}`;
}

/** Whether a time, in milliseconds and 0 when unknown, lies within the range. */
export function isInHistoryRange(time: number, range: HistoryFilter["range"], now: number): boolean {
  return range === "all" || (time > 0 && now - time <= Number(range) * dayMs);
}

export function matchesHistoryFilter(row: ScanHistoryRow, filter: HistoryFilter, now: number): boolean {
  if (filter.source !== "all" && filter.source !== row.source) return false;
  return isInHistoryRange(scanTime(row), filter.range, now);
}

/** The scan's local date as "YYYY-MM-DD". */
export function scanDayKey(row: ScanHistoryRow): string {
  const time = scanTime(row);
  if (time === 0) return "unknown";
  const date = new Date(time);
  return [date.getFullYear(), date.getMonth() + 1, date.getDate()]
    .map((part) => String(part).padStart(2, "0"))
    .join("-");
}

export interface RankedScan extends ScanHistoryRow {
  mapRank: number;
}

/** The scans that have a map rank, oldest first. */
export function rankedScans(rows: ScanHistoryRow[]): RankedScan[] {
  const timed: { scan: RankedScan; time: number }[] = [];
  for (const row of rows) {
    const mapRank = scanMapRank(row);
    // Put before the row's own keys (a ranked row keeps its own, which is the same), the rank makes a copy
    // that costs a third of one with the rank after them.
    if (mapRank !== null) timed.push({ scan: { mapRank, ...row }, time: scanTime(row) });
  }
  return timed.sort((a, b) => a.time - b.time || a.scan.id.localeCompare(b.scan.id)).map(({ scan }) => scan);
}

/**
 * Compares each scan of one keyword's history, oldest first, with the last one before it on the same grid and
 * source, in one pass however often the grid changed.
 */
export function compareWithPrevious(history: RankedScan[]): RankComparison[] {
  const lastOnGrid = new Map<string, RankedScan>();
  return history.map((scan, index) => {
    const key = gridKey(scan);
    const previous = lastOnGrid.get(key);
    lastOnGrid.set(key, scan);
    if (previous) return { delta: scan.mapRank - previous.mapRank, gridChanged: false };
    const before = history[index - 1];
    return { delta: null, gridChanged: before !== undefined && !samePoints(scan, before) };
  });
}

export function movementOf(delta: number): Movement {
  if (Math.abs(delta) <= smallestChange) return "unchanged";
  return delta < 0 ? "improved" : "declined";
}

export function countMovements(changes: { delta: number | null }[]): Record<Movement, number> {
  const counts = { improved: 0, declined: 0, unchanged: 0 };
  for (const { delta } of changes) if (delta !== null) counts[movementOf(delta)] += 1;
  return counts;
}

export function totalCost(rows: ScanHistoryRow[]): number {
  return rows.reduce((sum, row) => sum + (row.cost_usd ?? 0), 0);
}

/** Newest first. */
export function failedOrCancelledScans(rows: ScanHistoryRow[]): ScanHistoryRow[] {
  return rows
    .filter((row) => row.status === "failed" || row.status === "cancelled")
    .sort((a, b) => scanTime(b) - scanTime(a));
}
