import { expect, it } from "vitest";
import type { ScanCompetitors } from "../../api";
import { installFakeBridge } from "../../testing/fakeBridge";
import { sampleProject, sampleResults, sampleScan } from "../../testing/sampleRecords";
import { loadCaptureData, type CaptureRequest } from "./captureRequest";

// The tracked business ranks 1st and 2nd at the first two points, where its place is "own".
const results = sampleResults("scan", [1, 2, null], [["own", "b"], ["b", "own"], ["b"]]);
const ranksOf = (ranks: [number, number][]) => ranks.map(([point_index, rank]) => ({ point_index, rank }));
// What the scan's figures answer for those listings.
const own = {
  key: "own",
  point_ranks: ranksOf([
    [0, 1],
    [1, 2],
  ]),
};
const rival = {
  key: "b",
  point_ranks: ranksOf([
    [0, 2],
    [1, 1],
    [2, 1],
  ]),
};

function requestFor(placeId: string | null, ranks: [number, number][] = []): CaptureRequest {
  return {
    requestId: "r",
    scanId: "scan",
    placeId,
    pointRanks: ranksOf(ranks),
    businessName: "Shown",
    zoomOffset: 0,
  };
}

it("draws the tracked business as its own map, and any other business as a competitor", async () => {
  installFakeBridge({
    get_scan: ({ scanId }) => sampleScan(scanId, 1),
    get_scan_results: () => results,
    get_scan_competitors: () => ({ competitors: [own, rival] }) as unknown as ScanCompetitors,
    get_project: () => sampleProject,
  });
  const cases: [string, CaptureRequest, string | null][] = [
    ["the project's own", requestFor(null), null],
    ["the tracked business by its place", requestFor("own"), null],
    [
      "the tracked business with its ranks",
      requestFor("own", [
        [0, 1],
        [1, 2],
      ]),
      null,
    ],
    ["a rival", requestFor("b"), "b"],
    ["ranks that are not the tracked business's", requestFor("own", [[0, 1]]), "own"],
  ];
  for (const [name, request, shownAs] of cases) {
    const data = await loadCaptureData(request);
    expect(data.prospectOverride?.placeId ?? null, name).toBe(shownAs);
  }
});
