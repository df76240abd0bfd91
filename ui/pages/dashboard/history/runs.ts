import type { ScanHistoryRow } from "../../../api";
import { groupBy, mean } from "../../../kit";
import { scanTime } from "../../../state";
import {
  compareWithPrevious,
  countMovements,
  matchesHistoryFilter,
  rankedScans,
  scanDayKey,
  totalCost,
  type HistoryFilter,
  type RankComparison,
  type RankedScan,
} from "./scanRows";

export type RunKind = "scheduled" | "agent" | "manual";

const kindsByOrigin = new Map<string | null, RunKind>([
  ["schedule", "scheduled"],
  ["mcp", "agent"],
  ["gui", "manual"],
]);

export function runKind(origin: string | null): RunKind | null {
  return kindsByOrigin.get(origin) ?? null;
}

export interface RunEntry extends RankComparison {
  row: RankedScan;
}

export interface RunDay {
  day: string;
  /** When the day's last scan ended. */
  time: number;
  /** The biggest gain first. */
  entries: RunEntry[];
  avgRank: number;
  improved: number;
  declined: number;
  costUsd: number;
  kinds: RunKind[];
}

function runDay(day: string, entries: RunEntry[]): RunDay {
  const rows = entries.map((entry) => entry.row);
  const { improved, declined } = countMovements(entries);
  return {
    day,
    time: Math.max(...rows.map(scanTime)),
    entries: entries.sort(
      (a, b) => (a.delta ?? 0) - (b.delta ?? 0) || a.row.keyword.localeCompare(b.row.keyword),
    ),
    avgRank: mean(rows.map((row) => row.mapRank)) ?? 0,
    improved,
    declined,
    costUsd: totalCost(rows),
    kinds: [...kindsByOrigin.values()].filter((kind) => rows.some((row) => runKind(row.origin) === kind)),
  };
}

/** The scans by day, newest first. Changes look back beyond the range, so its first run shows one too. */
export function groupRuns(rows: ScanHistoryRow[], filter: HistoryFilter, now: number): RunDay[] {
  const ofSource = rows.filter((row) => matchesHistoryFilter(row, { ...filter, range: "all" }, now));
  const entries = [...groupBy(rankedScans(ofSource), (row) => row.keyword).values()]
    .flatMap((history) =>
      compareWithPrevious(history).map((change, index) => ({ row: history[index]!, ...change })),
    )
    .filter((entry) => matchesHistoryFilter(entry.row, filter, now));
  return [...groupBy(entries, (entry) => scanDayKey(entry.row))]
    .map(([day, ofDay]) => runDay(day, ofDay))
    .sort((a, b) => b.time - a.time);
}
