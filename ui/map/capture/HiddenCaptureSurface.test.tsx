import { act, render } from "@testing-library/react";
import { beforeEach, expect, it, vi } from "vitest";
import type { ReportCaptureRequest, Scan, ScanCompetitors } from "../../api";
import { installFakeBridge } from "../../testing/fakeBridge";
import { sampleProject, sampleResults, sampleScan } from "../../testing/sampleRecords";
import { tileLoading } from "../../testing/flatScanMap";
import { elapse } from "../../testing/timers";
import { HiddenCaptureSurface } from "./HiddenCaptureSurface";

vi.mock("../ScanMap", () => import("../../testing/flatScanMap"));
vi.mock("./photograph", () => import("../../testing/flatScanMap"));

beforeEach(() => {
  tileLoading.ms = 0;
  vi.useFakeTimers();
  vi.spyOn(console, "info").mockImplementation(() => {});
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

function mountSurface(slowScan?: Promise<Scan>) {
  const bridge = installFakeBridge({
    get_scan: ({ scanId }) =>
      (scanId === "slow" && slowScan) || (scanId === "gone" ? null : sampleScan(scanId, 1)),
    get_scan_results: ({ scanId }) => {
      const results = sampleResults(scanId, scanId === "empty" ? [] : [1, 2, null], [["a", "b"], [], ["b"]]);
      // The last point lists b without its place id, which the scan's figures count as b all the same.
      if (results[2]) results[2].top_results[0]!.place_id = null;
      return results;
    },
    get_scan_competitors: ({ scanId }) =>
      ({
        scan_id: scanId,
        competitors: [
          {
            key: "b",
            point_ranks: [
              { point_index: 0, rank: 2 },
              { point_index: 2, rank: 1 },
            ],
          },
          { key: "a", point_ranks: [{ point_index: 0, rank: 1 }] },
        ],
      }) as unknown as ScanCompetitors,
    get_project: () => sampleProject,
    resolve_report_asset: () => null,
  });
  render(<HiddenCaptureSurface />);
  return {
    async request(...payloads: object[]) {
      for (const payload of payloads) {
        await bridge.emit("report-asset-request", { scan_id: "scan", ...payload } as ReportCaptureRequest);
      }
      await act(vi.dynamicImportSettled);
    },
    answers: () =>
      (bridge.argumentsOf("resolve_report_asset") as Record<string, string>[]).map(
        ({ requestId, pngBase64, tiles, theme, zoom }) =>
          `${requestId}: ${atob(pngBase64!)} ${tiles} ${theme} ${zoom}`,
      ),
  };
}

async function elapseSeconds(seconds: number) {
  for (let tenth = 0; tenth < seconds * 10; tenth++) await elapse(100);
}

it("answers one request at a time in order, each with the ranks that it asks for", async () => {
  const surface = mountSurface();
  const pointRanks = [
    [1, 3],
    [-1, 2],
    [1.5, 1],
    [0, 0],
  ].map(([point_index, rank]) => ({ point_index, rank }));
  await surface.request(
    { request_id: "own", place_id: "", business_name: "Other", zoom_offset: -1 },
    { request_id: "listed", place_id: "b", zoom_offset: "far" },
    { request_id: "given", place_id: "b", point_ranks: [...pointRanks, null] },
  );
  await elapseSeconds(3);
  expect(surface.answers()).toEqual(["own: 1 2 - ok dark wide"]);
  await elapseSeconds(6);
  expect(surface.answers().slice(1)).toEqual(["listed: 2 - 1 ok dark close", "given: - 3 - ok dark close"]);
  expect(document.body.textContent).toBe("");
});

it("drops what it cannot draw and goes on at once", async () => {
  const surface = mountSurface();
  await surface.request(
    {},
    { request_id: "malformed", place_id: 7 },
    { request_id: "gone", scan_id: "gone" },
    { request_id: "empty", scan_id: "empty" },
    { request_id: "unseen", place_id: "z" },
    { request_id: "good" },
  );
  await elapseSeconds(3);
  expect(surface.answers()).toEqual(["good: 1 2 - ok dark close"]);
  expect(vi.mocked(console.warn).mock.calls.map(([, reason]) => reason)).toEqual([
    "scan gone not found",
    "scan empty has no results",
    "the business was not observed in the scan's results — no grid to render",
  ]);
});

it("gives up on a request that hangs, whose late end does not disturb the next", async () => {
  let answerLate!: (scan: Scan) => void;
  const surface = mountSurface(new Promise((resolve) => (answerLate = resolve)));
  await surface.request({ request_id: "hanging", scan_id: "slow" }, { request_id: "next" });
  await elapseSeconds(26);
  expect(surface.answers()).toEqual([]);
  answerLate(sampleScan("slow", 1));
  await elapseSeconds(5);
  expect(surface.answers()).toEqual(["next: 1 2 - ok dark close"]);
});

it("says nothing of a capture that it gave up on when that capture fails later", async () => {
  vi.spyOn(console, "error");
  tileLoading.ms = 30_000;
  const surface = mountSurface();
  await surface.request({ request_id: "slow tiles" });
  await elapseSeconds(34);
  tileLoading.ms = 0;
  await surface.request({ request_id: "next" });
  await elapseSeconds(3);
  expect(surface.answers()).toEqual(["next: 1 2 - ok dark close"]);
  expect(console.error).not.toHaveBeenCalled();
});
