import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import type { ScanHistoryRow } from "../../../api";
import { sampleScan } from "../../../testing/sampleRecords";
import { scanDateTime } from "./historyLabels";
import { KeywordHistoryTable, type KeywordControls } from "./KeywordHistoryTable";
import { summarizeKeywords, timelineMatrix } from "./keywordSummaries";
import { RankSparkline } from "./marks";
import { groupRuns } from "./runs";
import { RunsList } from "./RunsList";
import { TimelineGrid } from "./TimelineGrid";

// A scan a day for 75 days, the newest first as the dashboard gives them; the rank falls by one every day.
const dayCount = 75;
const rows: ScanHistoryRow[] = Array.from({ length: dayCount }, (_, index) => {
  const day = dayCount - index;
  return {
    ...sampleScan(`scan-${day}`, day),
    avg_rank: null,
    found_pct: 50,
    result_points: 9,
    found_points: 5,
    top3_pct: 10,
    avg_rank_all: 1 + (day % 19),
    best_rank: 1,
    cost_usd: null,
    source: "native",
    origin: "gui",
  };
});
const everything = { range: "all", source: "all" } as const;
const now = Date.UTC(2026, 3, 1);
const [summary] = summarizeKeywords(rows, ["plumber"], everything, now);
const oldest = rows.at(-1)!;

function controls(): KeywordControls {
  return {
    expandedKeywords: ["plumber"],
    selectedIds: new Set(),
    spacingMeters: 500,
    canScan: true,
    now,
    onToggleExpanded: vi.fn(),
    onToggleSelected: vi.fn(),
    onOpenScan: vi.fn(),
    onDeleteScan: vi.fn(),
    onScanKeyword: vi.fn(),
  };
}

const scanRows = () => screen.queryAllByRole("checkbox");

describe("a long history", () => {
  it("lists a keyword's newest scans and reaches the oldest in steps, each compared with the scan before it", async () => {
    const user = userEvent.setup();
    render(<KeywordHistoryTable summaries={[summary!]} controls={controls()} />);
    const labels = () => scanRows().map((box) => box.getAttribute("aria-label"));
    expect(labels()).toHaveLength(30);
    expect(labels()[0]).toBe(`Select the ${scanDateTime(rows[0]!)} scan`);

    // The last shown scan is compared with one that is not shown yet: 1 + (46 % 19) against 1 + (45 % 19).
    const lastShown = scanRows().at(-1)!.closest("tr")!;
    expect(lastShown.textContent).toContain("▼ 1.0");

    await user.click(screen.getByRole("button", { name: "Show 30 of 45 earlier scans" }));
    expect(scanRows()).toHaveLength(60);
    await user.click(screen.getByRole("button", { name: "Show 15 earlier scans" }));
    expect(labels().at(-1)).toBe(`Select the ${scanDateTime(oldest)} scan`);
    expect(screen.queryByRole("button", { name: /^Show \d+/ })).toBeNull();
  });

  it.each([
    [
      "runs",
      () => (
        <RunsList
          runs={groupRuns(rows, everything, now)}
          expandedDays={[]}
          onToggleExpanded={vi.fn()}
          onOpenScan={vi.fn()}
        />
      ),
      () => screen.getAllByRole("listitem").filter((item) => item.querySelector("[aria-expanded]")).length,
    ],
    [
      "timeline",
      () => <TimelineGrid matrix={timelineMatrix([summary!])} onOpenScan={vi.fn()} />,
      () => screen.getAllByRole("columnheader").length,
    ],
  ])("shows the %s of the newest days, and earlier days on demand", async (_, view, shownDays) => {
    const user = userEvent.setup();
    render(view());
    expect(shownDays()).toBe(30);
    await user.click(screen.getByRole("button", { name: "Show 30 of 45 earlier days" }));
    await user.click(screen.getByRole("button", { name: "Show 15 earlier days" }));
    expect(shownDays()).toBe(dayCount);
  });

  it("draws the trend as one line, and names the scan nearest the pointer", () => {
    const { container } = render(<RankSparkline history={summary!.history} />);
    const line = container.querySelector("polyline")!.getAttribute("points")!.split(" ");
    expect(line).toHaveLength(dayCount);
    expect(container.querySelectorAll("circle, title")).toHaveLength(1);

    // The hover area reaches 5 pixels beyond the box on each side, and jsdom lays it out at 0.
    const area = container.querySelector("rect")!;
    const tooltip = (clientX: number) => {
      fireEvent.mouseMove(area, { clientX });
      return container.querySelector("title")?.textContent;
    };
    expect(tooltip(5 + 3)).toMatch(/^Jan 1 · 2\.0 · Local$/);
    expect(tooltip(5 + 109)).toMatch(/^Mar 16 · 19\.0 · Local$/);
    fireEvent.mouseLeave(area);
    expect(container.querySelector("title")).toBeNull();
  });
});
