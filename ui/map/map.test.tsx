import { render, renderHook, screen } from "@testing-library/react";
import { Map as LeafletMap, type LatLng } from "leaflet";
import { describe, expect, it, vi } from "vitest";
import type { BusinessResult, CompetitorSummary } from "../api";
import { sampleResults } from "../testing/sampleRecords";
import { gridExtent } from "./geometry";
import { gridPointCount, gridSizes } from "./gridShapes";
import { isListingLink, placePageUrl } from "./mapsLinks";
import { flavorOf } from "./mapTheme";
import { cappedRankLabel, rankColor } from "./rankColors";
import { RankDetails } from "./RankDetails";
import { RankThumbnail } from "./RankThumbnail";
import { competitorForResult, mapPoints, prospectAsCompetitor, rankFigures, topResultsCap } from "./scanView";
import { elapse } from "../testing/timers";
import { tileHasContent, tileStatus, waitForTilesReady, type TileLayer } from "./tiles";
import { useGridFitter } from "./useGridFitter";
import { fitGrid } from "./fitGrid";
import { gridMarkerIcon, markerRoomAt as markerRoomAt_ } from "./markerIcons";
import { pinOffset, type LabelArea } from "./pinPlacement";

describe("grids", () => {
  it.each([
    ["square", [9, 25, 49, 81]],
    ["hexagon", [7, 19, 37, 61]],
    ["circle", [7, 20, 39, 64]],
  ] as const)("counts a %s's points as the back end lays them", (shape, counts) => {
    expect(gridSizes.map((size) => gridPointCount(size, shape))).toEqual(counts);
  });

  // Each point's rank is its place in the scan's order. The picture is read like a page.
  it.each([
    ["square", [7, 8, 9, 4, 1, 6, 5, 2, 3]],
    ["hexagon", [6, 7, 3, 1, 5, 4, 2]],
    ["circle", [2, 7, 3, 1, 6, 4, 5]],
  ] as const)("draws a %s thumbnail with north up and the first point in the middle", (shape, seen) => {
    const ranks = seen.map((_, index) => index + 1);
    const { container } = render(<RankThumbnail ranks={ranks} gridSize={3} gridShape={shape} />);
    const at = (dot: Element, axis: string) => Math.round(Number(dot.getAttribute(axis)) * 100);
    const dots = [...container.querySelectorAll("circle")].sort(
      (a, b) => at(a, "cy") - at(b, "cy") || at(a, "cx") - at(b, "cx"),
    );
    expect(dots.map((dot) => dot.textContent)).toEqual(seen.map((rank) => `Rank ${rank}`));
  });

  it("measures a grid that crosses the 180th meridian the short way round", () => {
    const { width, height } = gridExtent([
      { latitude: -0.009, longitude: 179.991 },
      { latitude: 0.009, longitude: -179.991 },
    ]);
    expect([width, height].map(Math.round)).toEqual([2002, 2002]);
  });
});

describe("fitting the view", () => {
  /** A map of 800 x 600 pixels while its element is in the document, which jsdom does not lay out. */
  function mapOnPage(): LeafletMap {
    const container = document.body.appendChild(document.createElement("div"));
    const measure = (pixels: number) => ({ get: () => (container.isConnected ? pixels : 0) });
    Object.defineProperties(container, { clientWidth: measure(800), clientHeight: measure(600) });
    return new LeafletMap(container, { center: [-31.92, 115.8], zoom: 14 });
  }

  /** A 7 x 7 grid at 500 m, in the order of the scan's points. */
  const grid = Array.from({ length: 49 }, (_, index): [number, number] => [
    -31.92 + 0.0045 * (Math.floor(index / 7) - 3),
    115.8055 + 0.0053 * ((index % 7) - 3),
  ]);
  const over = (left: number, top: number, right: number, bottom: number) =>
    ({ getBoundingClientRect: () => new DOMRect(left, top, right - left, bottom - top) }) as Element;

  it.each([
    ["fills the room beside the company card and the legend", 0, 1, [150, 110, 800, 600]],
    ["draws a wide picture a step farther out in the same room", -1, 1, [150, 110, 800, 600]],
    ["leaves the larger markers of a printed picture whole", 0, 1.3, [150, 110, 800, 600]],
    ["frames the grid beside an open point panel", 0, 1, [0, 0, 416, 460]],
  ] as const)("%s", (name, zoomOffset, markerScale, [left, top, right, bottom]) => {
    const map = mapOnPage();
    const coverings = [over(520, 10, 790, 110), over(10, 460, 150, 590)];
    if (name.includes("panel")) coverings.push(over(416, 0, 800, 600));
    const markerRoomAt = (zoom: number) => markerRoomAt_(map, grid, true, zoom);
    const framing = {
      center: { latitude: -31.92, longitude: 115.8055 },
      positions: grid,
      spacingMeters: 500,
    };
    // jsdom has no 3D transforms, without which Leaflet rounds every zoom: the view asked for is looked at.
    const setView = vi.spyOn(map, "setView");
    fitGrid(map, { ...framing, zoomOffset, markerScale, coverings, markerRoomAt });
    const [viewCenter, zoom] = setView.mock.calls[0] as [LatLng, number];

    const middle = map.project(viewCenter, zoom).subtract(map.getSize().divideBy(2));
    const points = grid.map((position) => map.project(position, zoom).subtract(middle));
    const [xs, ys] = [points.map(({ x }) => x), points.map(({ y }) => y)];
    const size = Math.min(50 * markerScale, markerRoomAt(zoom));
    const extent = (values: number[]) => Math.max(...values) - Math.min(...values);
    // Fitted, the outer markers reach to within their rim's gap of the room's nearer edges, and not beyond.
    const short = [extent(xs) + size - (right - left - 8), extent(ys) + size - (bottom - top - 8)];
    if (zoomOffset === 0) expect(Math.max(...short)).toBeGreaterThan(-0.5);
    expect(Math.max(...short)).toBeLessThanOrEqual(0.01);
    const middles = [(Math.min(...xs) + Math.max(...xs)) / 2, (Math.min(...ys) + Math.max(...ys)) / 2];
    expect(middles.map(Math.round)).toEqual([(left + right) / 2, (top + bottom) / 2]);
    expect(markerRoomAt(zoom)).toBeGreaterThanOrEqual(zoomOffset === 0 ? 50 : 28);
  });

  // Leaving a page takes its map off and removes it, and cleans up the page's effects only in a later task.
  it.each([
    ["fits a map that is on the page", () => {}, 1],
    [
      "leaves alone a map that was removed before the fit fell due",
      (map: LeafletMap) => {
        map.getContainer().remove();
        map.remove();
      },
      0,
    ],
  ])("%s", async (_, leave, fits) => {
    vi.useFakeTimers();
    const map = mapOnPage();
    const fit = vi.fn();
    renderHook(() =>
      useGridFitter(map, {
        canFit: true,
        fitKey: "a",
        resultsKey: "a",
        layoutKey: "a",
        fit,
        coverings: () => [],
      }),
    );
    leave(map);
    await elapse(100);
    expect(fit).toHaveBeenCalledTimes(fits);
  });
});

describe("ranks on the map", () => {
  it("changes colour at the ends of the bands", () => {
    const [green, yellow, orange, red] = ["#22c55e", "#eab308", "#f97316", "#dc2626"];
    const colors = [3, 3.4, 10, 11, 15, 16, null].map(rankColor);
    expect(colors).toEqual([green, yellow, yellow, orange, orange, red, red]);
  });

  it("caps labels at the stored listings' depth, but not at the five that a live result carries", () => {
    const results = sampleResults("scan", [7], [["a", "b", "c", "d", "e"]]);
    expect(cappedRankLabel(7, topResultsCap(results, false))).toBe("5+");
    expect(cappedRankLabel(7, topResultsCap(results, true))).toBe("7");
  });

  it("keeps another business's ranks on their points when an invalid point is left out, and averages them where it ranks", () => {
    const results = sampleResults("scan", [1, 1, 1, 1]);
    results[1]!.latitude = NaN;
    const pointRanks = [0, 1, 2].map((index) => ({ point_index: index, rank: index + 4 }));
    const points = mapPoints(results, prospectAsCompetitor({ placeId: "a", displayName: "A", pointRanks }));
    expect(points.map((point) => point.rank)).toEqual([4, 6, null]);
    expect(rankFigures(points, true)).toEqual({ averageRank: 5, unranked: { count: 1, of: 3 } });
    expect(rankFigures(points, false)).toEqual({ averageRank: 10 });
    // One that ranks at every point is missing nowhere, which the card does not spell out.
    expect(rankFigures(points.slice(0, 2), true)).toEqual({ averageRank: 5 });
  });

  // Ranks of the tracked business at four points; "x" marks a point that the map service turned away.
  it.each([
    [
      "every point searched",
      [1, 3, null, 4],
      [],
      { averageRank: 7 },
      { averageRank: 7 / 3, unranked: { count: 1, of: 4 } },
    ],
    ["one turned away", [1, 3, null, 4], [2], { averageRank: 8 / 3 }, { averageRank: 7 / 3 }],
    [
      "one failed part way",
      [1, 3, null, 4],
      [],
      { averageRank: 7 },
      { averageRank: 7 / 3, unranked: { count: 1, of: 4 } },
      [2],
    ],
    ["all turned away", [null, null, null, null], [0, 1, 2, 3], { averageRank: null }, { averageRank: null }],
  ])(
    "counts only the points that were searched: %s",
    (_, ranks, turnedAway, tracked, other, cutShort = []) => {
      const results = sampleResults("scan", ranks, [["a"], ["a"], [], ["a"]]);
      for (const index of [...turnedAway, ...cutShort])
        results[index]!.error = "Google showed an unusual traffic page";
      for (const index of turnedAway) results[index]!.top_results = [];
      for (const index of cutShort)
        results[index]!.top_results = [{ name: "b", place_id: "b" } as BusinessResult];
      const pointRanks = [0, 1, 3].map((index) => ({ point_index: index, rank: index + 1 }));
      const competitor = prospectAsCompetitor({ placeId: "a", displayName: "A", pointRanks });
      expect(rankFigures(mapPoints(results, null), false)).toEqual(tracked);
      expect(rankFigures(mapPoints(results, competitor), true)).toEqual(other);
    },
  );

  it("writes ranks at the spacing's size, and at 13 px at least on markers that had to shrink", () => {
    const fontOf = (size: number) =>
      /font:700 (\d+)px/.exec(String(gridMarkerIcon(8, size, false).options.html))?.[1];
    const sizes = [56, 52, 50, 44, 42, 33, 27, 21, 16];
    expect(sizes.map(fontOf)).toEqual(["17", "17", "15", "15", "13", "13", "13", "13", "13"]);
  });

  it.each([
    [5, "Floreat Drain Experts: rank 5", "Shown on the mapRank 5Floreat Drain Experts"],
    [null, "Floreat Drain Experts: not ranked here", "Shown on the mapNot ranked hereFloreat Drain Experts"],
  ])(
    "names whose rank the point panel's badge shows in another business's view: %s",
    (rank, badge, shownBox) => {
      const [result] = sampleResults("scan", [6]);
      render(
        <RankDetails
          result={result!}
          businessName="Perth Plumbing"
          shown={{ name: "Floreat Drain Experts", rank }}
          listingCount={20}
          cap={20}
          competitors={[]}
          onClose={() => {}}
        />,
      );
      expect(screen.getByRole("img", { name: badge }).textContent).toBe(rank === null ? "–" : "5");
      const boxes = screen.getAllByRole("heading", { level: 3 }).map((heading) => heading.closest("section"));
      expect(boxes.slice(0, 2).map((box) => box?.textContent)).toEqual([
        shownBox,
        "Your BusinessRank 6Perth Plumbing",
      ]);
    },
  );

  // What the core answers for a scan that lists these spellings: a listing without a place id is the business
  // whose summary names it, and a name that two places share is a business of its own.
  const listedAs = (key: string, name: string, unplaced: string[], place_url: string | null = null) =>
    ({ key, name, is_target: false, place_url, names_without_place_id: unplaced }) as CompetitorSummary;
  const website = "https://smile.example/";
  const competitors = [
    listedAs("ChIJku", "Ku Kitchen &amp; Bar", ["Ku Kitchen and Bar"]),
    listedAs("grillhouse nader", "Grillhouse Nader", ["Grillhouse Nader", "Grillhouse Nàder"]),
    listedAs("ku kitchen and bar subiaco", "Ku Kitchen and Bar Subiaco", ["Ku Kitchen and Bar Subiaco"]),
    listedAs("ChIJsmile1", "Smile Dental", [], website),
    listedAs("ChIJsmile2", "Smile Dental", [], website),
    listedAs("smile dental", "Smile Dental", ["Smile Dental"], website),
  ];
  it.each([
    ["Ku Kitchen &amp; Bar", "ChIJku", null, "ChIJku"],
    ["Ku Kitchen and Bar", null, null, "ChIJku"],
    ["Grillhouse Nàder", null, null, "grillhouse nader"],
    ["Grillhouse Nader", null, null, "grillhouse nader"],
    ["Ku Kitchen and Bar Subiaco", null, null, "ku kitchen and bar subiaco"],
    ["Ku Kitchen & Bar Fremantle", null, null, undefined],
    ["Smile Dental", "ChIJsmile2", website, "ChIJsmile2"],
    ["Smile Dental", null, website, "smile dental"],
    ["Smile Dental", "ChIJelsewhere", website, undefined],
    ["Smile Dental Perth", null, website, "ChIJsmile1"],
  ])("finds the competitor of %j (place id %s) as the core keyed it", (name, place_id, place_url, key) => {
    const listing = { name, place_id, place_url } as BusinessResult;
    expect(competitorForResult(listing, competitors)?.key).toBe(key);
  });

  it("offers the grid of a business listed under another spelling than its summary's", () => {
    const [result] = sampleResults("scan", [null]);
    result!.top_results = [
      { name: "Ku Kitchen and Bar", rating: null, review_count: null, place_id: null } as BusinessResult,
    ];
    const select = vi.fn();
    const props = { result: result!, businessName: "Perth Plumbing", listingCount: 1, cap: 20 };
    render(
      <RankDetails
        {...props}
        shown={null}
        competitors={competitors}
        onSelectCompetitor={select}
        onClose={() => {}}
      />,
    );
    screen.getByRole("button", { name: "View grid" }).click();
    expect(select).toHaveBeenCalledWith("ChIJku");
  });
});

describe("the competitor's pin", () => {
  /** The labels of a 3 x 3 grid whose markers stand that many pixels apart, each 6 across and 9 down from its centre. */
  const gridLabels = (apart: number): LabelArea[] =>
    [-1, 0, 1].flatMap((row) =>
      [-1, 0, 1].map((column) => ({ x: column * apart, y: row * apart, reach: [6, 9] })),
    );

  const offsetOf = (place: { x: number; y: number }, apart: number) =>
    pinOffset(place, 10, gridLabels(apart), apart);

  it("stays where it covers no label, and moves off one that it grazes by the least that clears it", () => {
    expect(offsetOf({ x: 24, y: 24 }, 48)).toEqual([0, 0]);
    expect(offsetOf({ x: 0, y: -18 }, 48)).toEqual([0, -2]);
  });

  it("moves off the rank that it lies on to the nearest spot between ranks, if markers leave it room", () => {
    const [across, down] = offsetOf({ x: 0, y: 0 }, 48)!;
    expect(Math.hypot(across, down)).toBeCloseTo(18, 0);
    expect(offsetOf({ x: 0, y: 0 }, 24)).toBeNull();
  });
});

describe("links", () => {
  const placePage = "https://www.google.com/maps/place/?q=place_id:ChIJ%26x";

  it.each([
    ["https://www.google.com.au/maps/place/Tap", "ChIJ&x", "https://www.google.com.au/maps/place/Tap"],
    ["https://tap.example/maps", "ChIJ&x", placePage],
    ["https://sites.google.com/view/tap", "ChIJ&x", placePage],
    ["https://tap.example/", null, "https://tap.example/"],
    ["file:///etc/passwd", null, null],
  ])("opens %s with the place id %s as %s", (place_url, place_id, opened) => {
    expect(placePageUrl({ place_url, place_id })).toBe(opened);
  });

  it("imports a typed address only when it is a link to the search engine's map", () => {
    const typed = [
      ["https://maps.app.goo.gl/x", true],
      ["https://www.google.com.au/maps/place/Tap/@-31.9,115.8,17z", true],
      ["https://maps.google.com/?q=-31.9,115.8", true],
      ["https://www.google.com/search?q=tap+room&tbm=map", false],
      ["https://www.google.com/url?q=https://tap.example/maps", false],
      ["https://google.com.evil.example/maps", false],
      ["1 Google.com Way", false],
    ] as const;
    expect(typed.map(([text]) => isListingLink(text))).toEqual(typed.map(([, isLink]) => isLink));
  });
});

describe("the basemap", () => {
  /** A tile of 10 by 10 samples, of which the last few stand out by so much. */
  function pixels(differing: number, by = 7) {
    const data = new Uint8ClampedArray(100 * 4).fill(100);
    for (let sample = 100 - differing; sample < 100; sample++) data[sample * 4 + 2] = 100 + by;
    return data;
  }

  function layerOf(tiles: Uint8ClampedArray[]): TileLayer {
    const entries = tiles.map((data, key) => {
      const el = Object.assign(document.createElement("canvas"), { width: 80, height: 80, data });
      return [key, { el, current: true, loaded: 1 }];
    });
    return { isLoading: () => false, _tiles: Object.fromEntries(entries) };
  }

  it("is dark for a theme that the renderer does not know", () => {
    expect([" light ", "sepia", "constructor", null].map(flavorOf)).toEqual([
      "light",
      "dark",
      "dark",
      "dark",
    ]);
  });

  it("counts as drawn from three tiles in ten with more than a trace of content", () => {
    let drawn: unknown;
    const reader = { drawImage: (tile: unknown) => (drawn = tile), getImageData: () => drawn };
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(reader as never);
    expect([pixels(3), pixels(2), pixels(10, 6)].map(tileHasContent)).toEqual([true, false, false]);
    const withDrawn = (count: number) => [
      layerOf(Array.from({ length: 10 }, (_, at) => pixels(at < count ? 5 : 0))),
    ];
    expect([withDrawn(3), withDrawn(2), []].map(tileStatus)).toEqual(["ok", "missing", "unknown"]);
  });

  it("is waited for until its last current tile has loaded, but not for ever", async () => {
    vi.useFakeTimers();
    const layer = layerOf([pixels(0), pixels(0)]);
    layer._tiles[0]!.loaded = undefined;
    const short = expect(waitForTilesReady(() => [layer], 500)).rejects.toThrow("Tile loading timed out");
    const long = waitForTilesReady(() => [layer], 5000);
    await vi.advanceTimersByTimeAsync(500);
    await short;
    layer._tiles[0]!.current = false;
    await vi.advanceTimersByTimeAsync(100);
    await long;
  });
});
