import { act, fireEvent, render, screen } from "@testing-library/react";
import { Suspense } from "react";
import { MemoryRouter, Route, Routes, useLocation } from "react-router";
import { beforeEach, expect, it, vi } from "vitest";
import type { Scan, ScanCompetitors, ScanStatus } from "../../api";
import { ScanProvider, setPendingAutoExport } from "../../state";
import { installFakeBridge } from "../../testing/fakeBridge";
import { sampleProject, sampleResults, sampleScan } from "../../testing/sampleRecords";
import { storedSettings } from "../../testing/storedSettings";
import { elapse } from "../../testing/timers";
import type { ScanPageState } from "../paths";
import { ScanDetail } from "./ScanDetail";
import { timeLeftText } from "./timeLeft";

vi.mock("../../map/ScanMap", () => import("../../testing/flatScanMap"));
vi.mock("../../map/capture/photograph", () => import("../../testing/flatScanMap"));

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "info").mockImplementation(() => {});
});

const address = () => screen.getByTestId("address").textContent;
const shownRanks = () => screen.queryByTestId("map")?.textContent;
const exportButton = () => screen.getByRole<HTMLButtonElement>("button", { name: "Export Image" });

function Address() {
  return <p data-testid="address">{useLocation().pathname}</p>;
}

async function press(key: string) {
  fireEvent.keyDown(document.body, { key });
  await elapse();
}

async function openPage(
  path: string,
  {
    state = null as ScanPageState | null,
    autoExport = false,
    failing = new Set<string>(),
    newer = [] as Scan[],
  } = {},
) {
  const scans = [...newer, sampleScan("newest", 3), sampleScan("empty", 2), sampleScan("oldest", 1)];
  const ranks: Record<string, number[]> = { newest: [1, 2], empty: [], oldest: [8, 9], running: [4, 5, 6] };
  const unless = <Answer,>(name: string, answer: Answer) =>
    failing.has(name) ? Promise.reject("Locked") : answer;
  const bridge = installFakeBridge({
    get_project: () => unless("project", sampleProject),
    get_project_scans: () => [...scans],
    get_scan_results: ({ scanId }) => unless(scanId, sampleResults(scanId, ranks[scanId] ?? [])),
    get_scan_competitors: ({ scanId }) =>
      ({ scan_id: scanId, competitors: [] }) as unknown as ScanCompetitors,
    get_settings: () => ({ ...storedSettings, auto_export_image: autoExport }),
    save_scan_image: () => "/exports/map.png",
  });
  // The page waits for its project before it is first drawn.
  await act(async () => {
    render(
      <MemoryRouter initialEntries={[{ pathname: `/project/perth/scan${path}`, state }]}>
        <ScanProvider>
          <Address />
          <Suspense>
            <Routes>
              <Route path="/project/:id/scan/:scanId?" element={<ScanDetail />} />
              <Route path="/project/:id" element={null} />
            </Routes>
          </Suspense>
        </ScanProvider>
      </MemoryRouter>,
    );
  });
  await elapse();
  await elapse();

  async function report(status: ScanStatus, point?: number) {
    const current_result = point === undefined ? null : sampleResults("running", ranks.running!)[point]!;
    if (status !== "running") scans.unshift(sampleScan("running", 4, { status, keyword: "drains" }));
    const scan = { scan_id: "running", project_id: "perth", keyword: "drains", completed: 1, total: 3 };
    await bridge.emit("scan-progress", { ...scan, status, current_result, message: "Out of balance" });
    await elapse();
  }
  return { failing, report, saved: () => bridge.argumentsOf("save_scan_image") };
}

// Newer than the others: a scan that ended after 4 of its points, and one that ended before its first.
const newerScans: Record<string, Scan> = {
  broken: sampleScan("broken", 4, { status: "failed", completed_points: 4 }),
  fruitless: sampleScan("fruitless", 5, { status: "cancelled", completed_points: 0 }),
};

it.each([
  ["", "", "/project/perth"],
  ["/unknown", "", "/project/perth"],
  ["/live", "", "/project/perth/scan/newest"],
  // As after a reload of the live address, once the scan that it showed has ended.
  ["/live", "broken", "/project/perth/scan/broken"],
  ["/live", "fruitless broken", "/project/perth/scan/broken"],
])("replaces the address ending in '%s', after scans '%s', with %s", async (path, newer, replacement) => {
  await openPage(path, { newer: newer.split(" ").flatMap((id) => newerScans[id] ?? []) });
  expect(address()).toBe(replacement);
});

it("never shows or exports another scan's grid for one whose results are empty or fail to load", async () => {
  const page = await openPage("/newest");
  expect(shownRanks()).toBe("1 2");

  await press("ArrowLeft");
  expect([address(), shownRanks(), exportButton().disabled]).toEqual([
    "/project/perth/scan/empty",
    undefined,
    true,
  ]);

  await press("ArrowRight");
  page.failing.add("empty").add("oldest");
  await press("ArrowLeft");
  await press("ArrowLeft");
  expect([shownRanks(), exportButton().disabled]).toEqual([undefined, true]);

  page.failing.clear();
  fireEvent.click(screen.getByRole("button", { name: "Retry" }));
  await elapse();
  expect(shownRanks()).toBe("8 9");
});

it("offers to retry a project that failed to load instead of calling it not found", async () => {
  const page = await openPage("/newest", { failing: new Set(["project"]) });
  page.failing.clear();
  fireEvent.click(screen.getByRole("button", { name: "Retry" }));
  await elapse();
  await elapse();
  expect(shownRanks()).toBe("1 2");
});

it("waits on the live address for a scan that is starting, and keeps its points when it fails", async () => {
  const page = await openPage("/live", { state: { startingScan: true } });
  screen.getByText(/Scanning in progress/);
  await page.report("running", 0);
  await page.report("failed");
  expect([address(), shownRanks()]).toEqual(["/project/perth/scan/live", "4"]);
  screen.getByText("Out of balance");
});

it.each([
  ["/live", false, "running"],
  ["/oldest", false, "oldest"],
  ["/oldest", true, "running"],
])(
  "from %s with automatic export %s, shows the scan '%s' once a scan completes",
  async (path, autoExport, shown) => {
    const page = await openPage(path, {
      state: path === "/live" ? { startingScan: true } : null,
      autoExport,
    });
    await page.report("running", 0);
    await page.report("completed");
    expect(address()).toBe(`/project/perth/scan/${shown}`);

    await elapse(2500);
    await elapse(20_000);
    expect(page.saved()).toEqual(
      autoExport ? [{ scanId: "running", pngBase64: btoa("4 5 6"), variant: null }] : [],
    );
  },
);

it.each([
  ["perth", 1, 0],
  ["another", 0, 1],
])("takes a pending export of the project '%s' only when that is its own", async (projectId, saved, left) => {
  setPendingAutoExport({ projectId, scanId: "oldest", keyword: "plumber" });
  const page = await openPage("/oldest");
  await elapse(2500);
  expect([page.saved().length, sessionStorage.length]).toEqual([saved, left]);
});

it("estimates the time left from three points on", () => {
  expect([
    timeLeftText(2, 8, 60_000),
    timeLeftText(3, 7, 60_000),
    timeLeftText(4, 4, 55_000),
    timeLeftText(9, 1, 60_000),
  ]).toEqual([null, "about 2 min left", "about 1 min left", "under a minute left"]);
});
