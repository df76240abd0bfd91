import { parse } from "csv-parse/sync";
import { describe, expect, it } from "vitest";
import type { ScanHistoryRow, ScanResult } from "../../../api";
import { formatMapRank } from "../../../map/rankColors";
import { relativeAge } from "./historyLabels";
import { dashboardStats, sortKeywordSummaries, summarizeKeywords, timelineMatrix } from "./keywordSummaries";
import { projectCsv } from "./projectCsv";
import { groupRuns } from "./runs";
import { compareWithPrevious, matchesHistoryFilter, rankedScans, type HistoryFilter } from "./scanRows";

const now = new Date(2026, 5, 30, 12).getTime();
const everything: HistoryFilter = { range: "all", source: "all" };
const lastMonth: HistoryFilter = { range: "30", source: "all" };
const ago = (days: number) => new Date(now - days * 86_400_000).toISOString();

function scan(keyword: string, daysAgo: number, rank: number | null, more: Partial<ScanHistoryRow> = {}) {
  return {
    id: `${keyword}-${daysAgo}`,
    keyword,
    status: "completed",
    total_points: 25,
    grid_spacing_meters: 500,
    started_at: ago(daysAgo),
    completed_at: ago(daysAgo),
    avg_rank_all: rank,
    avg_rank: null,
    result_points: null,
    cost_usd: null,
    source: "native",
    origin: "gui",
    ...more,
  } as ScanHistoryRow;
}

describe("comparing scans", () => {
  it("compares like with like and marks a changed grid only when there is nothing to compare with", () => {
    const history = rankedScans([
      scan("a", 1, 2, { source: "dataforseo" }),
      scan("a", 2, 5),
      scan("a", 3, 12, { grid_spacing_meters: 1000 }),
      scan("a", 4, 8),
      scan("a", 5, null),
      scan("a", 6, 1, { status: "cancelled" }),
    ]);
    expect(compareWithPrevious(history)).toEqual([
      { delta: null, gridChanged: false },
      { delta: null, gridChanged: true },
      { delta: -3, gridChanged: false },
      { delta: null, gridChanged: false },
    ]);
  });

  it("keeps a scan exactly at the end of the range, and one without a time only in all time", () => {
    const timeless = scan("a", 0, 1, { started_at: null, completed_at: null });
    const inLastMonth = (row: ScanHistoryRow) => matchesHistoryFilter(row, lastMonth, now);
    expect([scan("a", 30, 1), scan("a", 30.001, 1), timeless].map(inLastMonth)).toEqual([true, false, false]);
    expect(groupRuns([timeless], everything, now)[0]?.day).toBe("unknown");
  });
});

describe("a project's history", () => {
  const rows = [
    scan("rising", 0, null, { status: "running" }),
    scan("removed", 0.5, 19),
    scan("rising", 1, 4, { origin: "schedule" }),
    scan("rising", 1.01, 6, { origin: "mcp" }),
    scan("Falling", 1, 12, { source: "dataforseo", cost_usd: 0.05 }),
    scan("Falling", 10, 9, { source: "dataforseo", cost_usd: 0.1 }),
    scan("single", 5, 8),
    scan("broken", 6, null, { status: "failed", source: "dataforseo", cost_usd: 0.01 }),
    scan("single", 50, 10),
    scan("old", 60, 3, { source: "dataforseo", cost_usd: 9 }),
  ];
  const keywords = ["unseen", "old", "single", "rising", "Falling", "broken"];
  const summaries = summarizeKeywords(rows, keywords, lastMonth, now);

  it.each([
    ["worst", "Falling single rising removed broken old unseen"],
    ["best", "rising single Falling removed broken old unseen"],
    ["drop", "Falling rising single removed broken old unseen"],
    ["gain", "rising Falling single removed broken old unseen"],
    ["stale", "single Falling rising removed broken old unseen"],
    ["az", "Falling rising single removed broken old unseen"],
  ] as const)("sorts by %s within tracked, removed, out-of-range and unscanned keywords", (sort, order) => {
    expect(sortKeywordSummaries(summaries, sort).map((summary) => summary.keyword)).toEqual(order.split(" "));
  });

  it("totals the current keywords, and the spend of the period whatever the status", () => {
    expect(summaries.filter((summary) => summary.active).map(({ keyword }) => keyword)).toEqual(["rising"]);
    const spend = [
      { scan_id: "deleted", spent_at: ago(2), cost_usd: 0.04 },
      ...rows.flatMap(({ id, completed_at, cost_usd }) =>
        cost_usd ? [{ scan_id: id, spent_at: completed_at ?? "", cost_usd }] : [],
      ),
    ];
    expect(dashboardStats(summaries, rows, spend, lastMonth, now)).toMatchObject({
      avgRank: 8,
      avgChange: 0.5,
      improved: 1,
      declined: 1,
      unchanged: 0,
      unmoved: { oneScan: 1, newGrid: 0, outside: 2, never: 1 },
      lastScan: { keyword: "removed" },
      scanCount: 10,
      keywordsScanned: 6,
      spendUsd: expect.closeTo(0.2),
      apiScans: 4,
    });
  });

  it("puts a day's later scan on the timeline and both in the runs", () => {
    const { days, rows: lines } = timelineMatrix(summaries);
    expect(days).toEqual(["2026-06-20", "2026-06-25", "2026-06-29", "2026-06-30"]);
    const rising = lines.find((line) => line.keyword === "rising");
    expect(rising?.cells.map((cell) => cell?.mapRank)).toEqual([undefined, undefined, 4, undefined]);

    const runs = groupRuns(rows, lastMonth, now);
    expect(runs.map((run) => run.day)).toEqual([...days].reverse());
    expect(runs[1]).toMatchObject({ improved: 1, declined: 1, kinds: ["scheduled", "agent", "manual"] });
    expect(runs[1]?.entries.map((entry) => entry.delta)).toEqual([-2, null, 3]);
    expect(runs[2]?.entries[0]?.delta, "compared with a scan before the range").toBe(-2);
  });
});

it("words ranks and ages", () => {
  expect([null, 3.44, 19.96, 20].map(formatMapRank)).toEqual(["—", "3.4", "20.0", "Not found"]);
  const ages = [-1, 0.04, 0.5, 29.9, 359, 360].map((days) => relativeAge(ago(days), now));
  expect(ages).toEqual(["just now", "57m ago", "12h ago", "29d ago", "11mo ago", "1y ago"]);
});

it("writes a CSV that gives every keyword back as it was", () => {
  const keywords = ["plain", 'say "hi", twice', "two\nlines", "carriage\rreturn"];
  const results = [{ latitude: 40.7128, longitude: -74, rank: null, found: false }] as ScanResult[];
  const text = projectCsv(keywords.map((keyword) => ({ row: scan(keyword, 0, 1), results })));

  expect(text.split("\n")[1]).toBe(`plain,${ago(0)},local,500,40.7128,-74,,false`);
  const records: { keyword: string }[] = parse(text, { columns: true, record_delimiter: ["\n", "\r"] });
  expect(records.map((record) => record.keyword)).toEqual(keywords);
});
