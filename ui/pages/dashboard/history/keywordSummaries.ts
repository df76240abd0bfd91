import type { ProjectSpend, ScanHistoryRow } from "../../../api";
import { compareNames, compareOptional, groupBy, mean } from "../../../kit";
import { scanTime } from "../../../state";
import {
  compareWithPrevious,
  countMovements,
  isInHistoryRange,
  matchesHistoryFilter,
  rankedScans,
  scanDayKey,
  type HistoryFilter,
  type Movement,
  type RankComparison,
  type RankedScan,
} from "./scanRows";

export interface KeywordSummary extends RankComparison {
  keyword: string;
  /** Ranked scans inside the filter, only other scans, or no scan at all. */
  state: "tracked" | "outside" | "never";
  /** The keyword is no longer one of the project's. */
  archived: boolean;
  /** The ranked scans inside the filter, oldest first. */
  history: RankedScan[];
  /** How each scan of the history compares with the one before it there. */
  changes: RankComparison[];
  latest: RankedScan | null;
  latestRank: number | null;
  /** The newest ranked scan, whatever the filter. */
  lastEver: RankedScan | null;
  /** A scan that is running or about to. */
  active: ScanHistoryRow | null;
}

/** One summary for each of the project's keywords, then one for each keyword that only old scans have. */
export function summarizeKeywords(
  rows: ScanHistoryRow[],
  projectKeywords: string[],
  filter: HistoryFilter,
  now: number,
): KeywordSummary[] {
  const rowsByKeyword = groupBy(rows, (row) => row.keyword);
  return [...new Set([...projectKeywords, ...rowsByKeyword.keys()])].map((keyword) => {
    const all = rowsByKeyword.get(keyword) ?? [];
    const ranked = rankedScans(all);
    const history = ranked.filter((row) => matchesHistoryFilter(row, filter, now));
    const latest = history.at(-1) ?? null;
    const changes = compareWithPrevious(history);
    return {
      keyword,
      state: latest ? "tracked" : all.length === 0 ? "never" : "outside",
      archived: !projectKeywords.includes(keyword),
      history,
      changes,
      latest,
      latestRank: latest?.mapRank ?? null,
      ...(changes.at(-1) ?? { delta: null, gridChanged: false }),
      lastEver: ranked.at(-1) ?? null,
      active: all.find((row) => row.status === "running" || row.status === "pending") ?? null,
    };
  });
}

interface SortOrder {
  label: string;
  /** Summaries are listed by this value, those without one last. */
  valueOf: (summary: KeywordSummary) => number | null;
  descending?: boolean;
}

export const keywordSorts = {
  worst: { label: "Worst rank first", valueOf: (summary) => summary.latestRank, descending: true },
  best: { label: "Best rank first", valueOf: (summary) => summary.latestRank },
  drop: { label: "Biggest drop", valueOf: (summary) => summary.delta, descending: true },
  gain: { label: "Biggest gain", valueOf: (summary) => summary.delta },
  stale: { label: "Least recently scanned", valueOf: ({ lastEver }) => (lastEver ? scanTime(lastEver) : 0) },
  az: { label: "A to Z", valueOf: () => null },
} satisfies Record<string, SortOrder>;

export type KeywordSort = keyof typeof keywordSorts;

function sortGroup({ state, archived }: KeywordSummary): number {
  return { tracked: 0, outside: 2, never: 4 }[state] + (archived ? 1 : 0);
}

export function sortKeywordSummaries(summaries: KeywordSummary[], sort: KeywordSort): KeywordSummary[] {
  const { valueOf, descending }: SortOrder = keywordSorts[sort];
  return [...summaries].sort(
    (a, b) =>
      sortGroup(a) - sortGroup(b) ||
      compareOptional(valueOf(a), valueOf(b), descending) ||
      compareNames(a.keyword, b.keyword),
  );
}

export interface DashboardStats extends Record<Movement, number> {
  avgRank: number | null;
  avgChange: number | null;
  /** With those that moved, these count every current keyword once. */
  unmoved: Record<UnmovedKeyword, number>;
  lastScan: RankedScan | null;
  scanCount: number;
  keywordsScanned: number;
  spendUsd: number;
  apiScans: number;
}

/** Why a keyword has no change to count. */
export type UnmovedKeyword = "oneScan" | "newGrid" | "outside" | "never";

function unmovedKeyword({ state, history, delta }: KeywordSummary): UnmovedKeyword | null {
  if (state !== "tracked") return state;
  if (delta !== null) return null;
  return history.length === 1 ? "oneScan" : "newGrid";
}

function countUnmoved(summaries: KeywordSummary[]): Record<UnmovedKeyword, number> {
  const counts = { oneScan: 0, newGrid: 0, outside: 0, never: 0 };
  for (const summary of summaries) {
    const reason = unmovedKeyword(summary);
    if (reason) counts[reason] += 1;
  }
  return counts;
}

/**
 * Ranks count the project's current keywords only. The spend is what was paid in the period, whatever the status,
 * also for scans that have been deleted since.
 */
export function dashboardStats(
  summaries: KeywordSummary[],
  rows: ScanHistoryRow[],
  spend: ProjectSpend[],
  filter: HistoryFilter,
  now: number,
): DashboardStats {
  const current = summaries.filter((summary) => !summary.archived);
  const paid = spend.filter((entry) => isInHistoryRange(Date.parse(entry.spent_at) || 0, filter.range, now));
  return {
    avgRank: mean(current.flatMap((summary) => summary.latestRank ?? [])),
    avgChange: mean(current.flatMap((summary) => summary.delta ?? [])),
    ...countMovements(current),
    unmoved: countUnmoved(current),
    // Every keyword that has scans has a summary, so the newest of their newest is the newest of all.
    lastScan: rankedScans(summaries.flatMap((summary) => summary.lastEver ?? [])).at(-1) ?? null,
    scanCount: rows.length,
    keywordsScanned: new Set(rows.map((row) => row.keyword)).size,
    spendUsd: paid.reduce((sum, entry) => sum + entry.cost_usd, 0),
    apiScans: new Set(paid.map((entry) => entry.scan_id)).size,
  };
}

export interface TimelineMatrix {
  days: string[];
  /** One cell per day: the keyword's last scan of that day. */
  rows: { keyword: string; cells: (RankedScan | null)[] }[];
}

export function timelineMatrix(summaries: KeywordSummary[]): TimelineMatrix {
  const tracked = summaries
    .filter((summary) => summary.history.length > 0)
    .map(({ keyword, history }) => ({
      keyword,
      byDay: new Map(history.map((row) => [scanDayKey(row), row])),
    }));
  const days = [...new Set(tracked.flatMap(({ byDay }) => [...byDay.keys()]))].sort();
  return {
    days,
    rows: tracked.map(({ keyword, byDay }) => ({
      keyword,
      cells: days.map((day) => byDay.get(day) ?? null),
    })),
  };
}
