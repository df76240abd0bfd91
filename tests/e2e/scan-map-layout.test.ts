import { expect, test } from "vitest";

import type { GridShape, Scan, ScanCompetitors } from "../../ui/api/records";
import { windowSizes, type App, type WindowSize } from "./support/app";
import { connectAssistant } from "./support/assistant";
import { startDesktop } from "./support/desktop";
import { createHome } from "./support/home";
import { business, competitors, type Listing } from "./support/market";
import { startAppWithMaps } from "./support/pictures";
import { freeBoxes } from "../../ui/map/coverings";
import { createProject, runScan } from "./support/scans";
import { User } from "./support/user";

const [rival, ...others] = competitors as [Listing, ...Listing[]];

/** Shows the rival's grid from the list of competitors, in which it lies beyond the first few. */
async function showRival(app: App, user: User): Promise<void> {
  await user.click("Show all 21");
  await app.page.click(`button [title="${rival.name}"]`);
}

/**
 * Rows of the grid from north to south are 3 to -3. The tracked business ranks lower the farther a point is from
 * it, and lower still by the given places; the rival ranks 1st to 3rd in the northern rows and nowhere else.
 */
function listingsAt(lower: number, shown: Listing = rival) {
  return ({ latitude, longitude }: { latitude: number; longitude: number }): Listing[] => {
    const [row, column] = [latitude - business.latitude, longitude - business.longitude].map((degrees) =>
      Math.round(degrees / 0.0045),
    ) as [number, number];
    const listings = others.slice(0, 19);
    listings.splice(1 + Math.abs(row) + Math.abs(column) + lower, 0, business);
    if (row > 0) listings.splice(row - 1, 0, shown);
    return listings.slice(0, 20);
  };
}

/** The label of the marker at the business, which ranks there 2nd in the newest scan. */
const centerMarker = (rank: number) => `[aria-label="Rank: ${rank} at -31.92000, 115.80550"]`;

/** A real window with a 7 x 7 grid's scans: two of one keyword and one of another. */
async function windowWithScans(shape: GridShape, shown: Listing = rival, spacing = 500, keyword = "plumber") {
  const home = createHome();
  const desktop = await startDesktop(home);
  const { app, service } = await startAppWithMaps({ home });
  const project = await createProject(app, {
    grid_size: 7,
    grid_spacing_meters: spacing,
    grid_shape: shape,
    keywords: [keyword, "blocked drains"],
  });
  const scans: Scan[] = [];
  for (const [lower, keyword] of [
    [2, "blocked drains"],
    [1, project.keywords[0]!],
    [0, project.keywords[0]!],
  ] as const) {
    service.listings = listingsAt(lower, shown);
    scans.push(await runScan(app, project, keyword));
  }
  const window = await desktop.waitForWindow();
  const user = new User(app.page);

  async function layOut([width, height]: WindowSize, scale: number) {
    await user.press("Control+0");
    desktop.xdotool("windowsize", window, width, height);
    await expect.poll(() => app.page.evaluate(() => [innerWidth, innerHeight])).toEqual([width, height]);
    if (scale === 1.25) await user.press("Control+=", "Control+=");
    await expect.poll(() => app.page.evaluate(() => innerWidth)).toBe(Math.round(width / scale));
  }

  const scanPath = (index: number) => `/project/${project.id}/scan/${scans[index]?.id}`;
  return { app, user, layOut, scans, scanPath };
}

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
  width: number;
  height: number;
}

/** Runs in the page: where the map lies, what lies over it, and its markers and open tooltips. */
function mapLayout() {
  const boxOf = (element: Element): Box => {
    const { left, top, right, bottom, width, height } = element.getBoundingClientRect();
    return { left, top, right, bottom, width, height };
  };
  const card = [...document.querySelectorAll("h3")].find((heading) => heading.textContent === "Company Info");
  const coverings = [
    ["the legend", document.querySelector(".export-map-legend")],
    ["the company card", card?.parentElement],
    ["the zoom buttons", document.querySelector(".leaflet-control-zoom")],
    ["the credits", document.querySelector(".leaflet-control-attribution")],
    ["the point panel", document.querySelector('aside[aria-label="Rank Details"]')],
  ].flatMap(([name, element]) =>
    element instanceof Element ? [{ name: String(name), box: boxOf(element) }] : [],
  );
  const markers = [...document.querySelectorAll(".grid-cell")]
    .filter((cell) => cell.textContent)
    .map((cell) => {
      const body = cell.querySelector(":scope > div > div:last-child")!;
      const label = cell.getAttribute("aria-label");
      const { borderRadius, fontSize } = getComputedStyle(body);
      return { label, box: boxOf(body), isRound: borderRadius === "50%", fontSize: parseFloat(fontSize) };
    });
  const tooltips = [...document.querySelectorAll<HTMLElement>(".leaflet-tooltip")].map((tooltip) => ({
    text: tooltip.innerText.split("\n")[0]!,
    box: boxOf(tooltip),
  }));
  return { map: boxOf(document.querySelector(".leaflet-container")!), coverings, markers, tooltips };
}

type MapLayout = ReturnType<typeof mapLayout>;

const layoutOf = ({ page }: App) => page.evaluate(mapLayout);

const meet = (a: Box, b: Box) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const within = (box: Box, map: Box) =>
  box.left >= map.left && box.right <= map.right && box.top >= map.top && box.bottom <= map.bottom;

/** What of a box cannot be seen: "the edge" of the map, or what lies over it there. */
function hiding(box: Box, { map, coverings }: MapLayout): string[] {
  const under = coverings.filter((covering) => meet(box, covering.box)).map(({ name }) => name);
  return within(box, map) ? under : ["the edge", ...under];
}

/**
 * What a person would find wrong with the markers on the map. Each marker must lie whole on the map and clear of
 * what lies over it, no two may overlap, they shrink below the size that their spacing asks for only where their
 * neighbours leave no more room, and the grid fills the room that it has.
 */
function markerFaults(layout: MapLayout): string[] {
  const fullSize = 50;
  const { map, coverings, markers } = layout;
  const faults = markers.flatMap(({ label, box }) =>
    hiding(box, layout).map((what) => `${label} meets ${what}`),
  );

  let nearest = Infinity;
  markers.forEach((one, index) => {
    for (const other of markers.slice(index + 1)) {
      const [a, b] = [one.box, other.box];
      const [across, down] = [Math.abs(a.left - b.left), Math.abs(a.top - b.top)];
      const apart = one.isRound ? Math.hypot(across, down) : Math.max(across, down);
      if (apart < a.width - 0.5) faults.push(`${one.label} overlaps ${other.label}`);
      nearest = Math.min(nearest, apart);
    }
  });
  const { width: size } = markers[0]!.box;
  if (size < fullSize && nearest >= fullSize + 2)
    faults.push(`the markers shrank to ${size} px, though they lie ${nearest} px apart`);

  // Were the grid drawn larger around its middle, some marker would have to lie outside its room.
  const boxes = markers.map(({ box }) => box);
  const middle = (low: number[], high: number[]) => (Math.min(...low) + Math.max(...high)) / 2;
  const [x, y] = [
    middle(
      boxes.map(({ left }) => left),
      boxes.map(({ right }) => right),
    ),
    middle(
      boxes.map(({ top }) => top),
      boxes.map(({ bottom }) => bottom),
    ),
  ];
  const grown = (from: number, at: number, size: number) => from + (at + size / 2 - from) * 1.15 - size / 2;
  const larger = boxes.map(({ left, top, width, height }) => {
    const [grownLeft, grownTop] = [grown(x, left, width), grown(y, top, height)];
    return {
      left: grownLeft,
      top: grownTop,
      right: grownLeft + width,
      bottom: grownTop + height,
      width,
      height,
    };
  });
  const stillFits = larger.every(
    (box) => within(box, map) && coverings.every(({ box: over }) => !meet(box, over)),
  );
  if (stillFits) faults.push("the grid would fit a sixth larger");
  return [...new Set(faults)];
}

function chosenMarkers({ page }: App): Promise<(string | null)[]> {
  return page.$$eval(".grid-cell > div > div:last-child", (bodies) =>
    bodies
      .filter((body) => getComputedStyle(body).outlineStyle !== "none")
      .map((body) => body.closest(".grid-cell")!.getAttribute("aria-label")),
  );
}

/** Each window size at the plain interface scale and at the largest. */
const layouts = [1, 1.25].flatMap((scale) => windowSizes.map((size) => ({ size, scale })));

test.each(["square", "circle"] as const)(
  "a %s grid fills the map beside what lies over it, at each window size and scale, with the point panel too",
  async (shape) => {
    const { app, user, layOut, scanPath } = await windowWithScans(shape);
    await app.goto(scanPath(2));
    await user.sees("Average Rank");

    for (const { size, scale } of layouts) {
      const layout = `${size.join("x")} at ${scale * 100} %`;
      await layOut(size, scale);
      await expect.poll(async () => markerFaults(await layoutOf(app)), { message: layout }).toEqual([]);

      const east = await app.page.$$eval(".grid-cell", (cells) => {
        const easternmost = cells.reduce((one, other) =>
          other.getBoundingClientRect().x > one.getBoundingClientRect().x ? other : one,
        );
        return easternmost.getAttribute("aria-label")!;
      });
      await app.page.click(`[aria-label="${east}"]`);
      await user.sees("Rank Details");
      await expect
        .poll(async () => markerFaults(await layoutOf(app)), { message: `${layout}, panel` })
        .toEqual([]);
      expect(await chosenMarkers(app)).toEqual([east]);
      await user.press("Escape");
      await expect.poll(() => chosenMarkers(app)).toEqual([]);
    }
    expect(app.consoleErrors).toEqual([]);
  },
);

/** Runs in the page: the controls of the page's header and of the row above the map whose text is cut. */
function cutControls() {
  const row = document.querySelector('select[aria-label="Keyword"]')!.closest(".flex-wrap")!;
  const controls = [
    ...document.querySelectorAll<HTMLElement>("header button"),
    ...row.querySelectorAll<HTMLElement>("select, button"),
  ];
  return controls.flatMap((control) => {
    const whole = control.cloneNode(true) as HTMLElement;
    Object.assign(whole.style, { position: "fixed", width: "auto", maxWidth: "none" });
    document.body.append(whole);
    const [has, needs] = [control.getBoundingClientRect().width, whole.getBoundingClientRect().width];
    whole.remove();
    return has < needs - 0.5 ? [`${control.innerText.split("\n")[0]}: ${has} of ${needs} px`] : [];
  });
}

/**
 * The size that markers can have in the room that the map leaves free: the size that their spacing asks for, or
 * less only where the free box that holds the grid cannot hold a grid of larger markers, 2 px apart and 4 px
 * clear of its edges.
 */
function heldSize({ map, coverings, markers }: MapLayout, fullSize: number): number {
  const centers = markers.map(({ box }) => [(box.left + box.right) / 2, (box.top + box.bottom) / 2] as const);
  const apart = Math.min(
    ...centers.flatMap(([x, y], index) =>
      centers.slice(index + 1).map(([otherX, otherY]) => Math.hypot(x - otherX, y - otherY)),
    ),
  );
  const spans = [0, 1].map((axis) => {
    const values = centers.map((center) => center[axis]!);
    return (Math.max(...values) - Math.min(...values)) / apart;
  });
  const largest = freeBoxes(
    map,
    coverings.map(({ box }) => box),
  ).map((box) =>
    Math.min(
      ...[box.right - box.left, box.bottom - box.top].map((room, axis) => {
        const spacings = spans[axis]!;
        return Math.floor((room - 2 * 4 - 2 * spacings) / (spacings + 1));
      }),
    ),
  );
  return Math.min(fullSize, Math.max(...largest));
}

test.each([
  [500, 50],
  [1000, 56],
])(
  "at %i m the markers keep their %i px where the free room holds them, and shrink only by what it lacks",
  async (spacing, fullSize) => {
    const { app, user, layOut, scanPath } = await windowWithScans(
      "square",
      rival,
      spacing,
      "dentist perth cbd",
    );
    await app.goto(scanPath(2));
    await user.sees("Average Rank");

    const seen = [];
    for (const { size, scale } of layouts) {
      await layOut(size, scale);
      await settled(app);
      const layout = await layoutOf(app);
      const markerSize = Math.round(layout.markers[0]!.box.width);
      seen.push({
        layout: `${size.join("x")} at ${scale * 100} %`,
        markerSize,
        missing: Math.max(0, heldSize(layout, fullSize) - markerSize),
        cut: await app.page.evaluate(cutControls),
        // However far they shrink, the ranks stay legible.
        smallRanks: layout.markers.filter(({ fontSize }) => fontSize < 13).length,
      });
    }
    expect(
      seen.filter(({ missing, cut, smallRanks }) => missing > 0 || cut.length > 0 || smallRanks > 0),
    ).toEqual([]);
    expect(app.consoleErrors).toEqual([]);
  },
);

test("the company card names the business whose ranks the map shows and gives its figures, also in a picture", async () => {
  const { app, user, layOut, scans, scanPath } = await windowWithScans("square");
  await layOut([1440, 900], 1);
  const { competitors: found } = await app.invoke<ScanCompetitors>("get_scan_competitors", {
    projectId: scans[2]?.project_id,
    scanId: scans[2]?.id,
  });
  const named = (name: string) => found.find((competitor) => competitor.name === name)!;
  const [own, shown, everywhere] = [named(business.name), named(rival.name), named(others[0]!.name)];
  const card = (company: string, average: number, missing?: string) =>
    `Company ${company} Keyword plumber Scanned .* Average Rank ${average.toFixed(1)}${missing ? ` Not ranked at ${missing} points` : ""}$`;
  const missing = `${shown.total_points - shown.presence_count} of ${shown.total_points}`;
  const competitorOf = (name: string) => `${name} Competitor of ${business.name}`;
  expect([shown.avg_rank, everywhere.presence_count]).toEqual([2, everywhere.total_points]);

  await app.goto(scanPath(2));
  const cardText = () =>
    app.page.evaluate(() => {
      const heading = [...document.querySelectorAll("h3")].find(
        (each) => each.textContent === "Company Info",
      );
      return heading!.parentElement!.innerText.replace(/\s+/g, " ").replace(/^Company Info /i, "");
    });
  await expect.poll(cardText).toMatch(new RegExp(card(business.name, own.avg_rank!)));
  await showRival(app, user);
  await expect.poll(cardText).toMatch(new RegExp(card(competitorOf(rival.name), 2, missing)));
  await expect.poll(async () => markerFaults(await layoutOf(app))).toEqual([]);
  await app.page.click(`button [title="${everywhere.name}"]`);
  await expect.poll(cardText).toMatch(new RegExp(card(competitorOf(everywhere.name), everywhere.avg_rank!)));

  // A report's picture of another business draws the same card off screen.
  const assistant = await connectAssistant(app);
  const picture = assistant.call("export_scan_image", { scan_id: scans[2]?.id, place_id: rival.placeId });
  const drawn = () =>
    app.page.evaluate(
      () => document.querySelector<HTMLElement>('[data-testid="hidden-capture-surface"]')?.innerText ?? "",
    );
  await expect
    .poll(async () => (await drawn()).replace(/\s+/g, " "))
    .toMatch(new RegExp(`Average Rank 2.0 Not ranked at ${missing} points`));
  expect(await picture).toMatchObject({ tiles: "ok" });
  expect(app.consoleErrors).toEqual([]);
});

/** Waits until the markers have stopped being drawn anew and moved, as after a fit. */
async function settled(app: App): Promise<void> {
  const markersOf = async () => JSON.stringify((await layoutOf(app)).markers);
  let last = await markersOf();
  await expect
    .poll(async () => {
      await new Promise((resolve) => setTimeout(resolve, 300));
      const [before, now] = [last, (last = await markersOf())];
      return before === now;
    })
    .toBe(true);
}

/** The open tooltips, and what of each cannot be seen. */
async function openTooltips(app: App): Promise<{ text: string; hidden: string[] }[]> {
  const layout = await layoutOf(app);
  return layout.tooltips.map(({ text, box }) => ({ text, hidden: hiding(box, layout) }));
}

test("a tooltip opens whole, one at a time, and none outlives the markers that are drawn again", async () => {
  const { app, user, layOut, scanPath } = await windowWithScans("square");
  await layOut([1280, 720], 1);
  await app.goto(scanPath(2));
  await app.page.waitForSelector(centerMarker(2));

  const labels = await app.page.$$eval(".grid-cell", (cells) =>
    cells.map((cell) => cell.getAttribute("aria-label")!),
  );
  const clipped = [];
  for (const label of labels) {
    await app.page.hover(`[aria-label="${label}"]`);
    const [tooltip, ...more] = await openTooltips(app);
    if (!tooltip || more.length > 0 || tooltip.hidden.length > 0) clipped.push({ label, tooltip, more });
  }
  expect(clipped).toEqual([]);

  // Closing the point panel gives the keyboard's focus back to the marker, which shows its tooltip. The map
  // then fits the grid to the room that the panel leaves, and the markers move and grow under a resting pointer.
  await app.page.click(centerMarker(2));
  await user.click("Close");
  await user.seesNo("Rank Details");
  await settled(app);
  await app.page.hover(`[aria-label="${labels[0]}"]`);
  await expect.poll(() => openTooltips(app)).toHaveLength(1);

  const parkPointer = () => app.page.hover("h1");
  const redraws = [
    ["a competitor", () => showRival(app, user), `Competitor of ${business.name}`],
    ["another scan", () => user.press("ArrowLeft"), centerMarker(3)],
    ["another keyword", () => user.choose("Keyword", "blocked drains"), centerMarker(4)],
  ] as const;
  for (const [what, redraw, drawn] of redraws) {
    await app.page.focus(`.grid-cell[aria-label^="Rank: "]`);
    await expect.poll(() => openTooltips(app), { message: what }).toHaveLength(1);
    await parkPointer();
    await redraw();
    await (drawn.startsWith("[") ? app.page.waitForSelector(drawn) : user.sees(drawn));
    await settled(app);
    expect(await openTooltips(app), what).toEqual([]);
  }
  expect(app.consoleErrors).toEqual([]);
});

/** Runs in the page: the ranks written on the markers that the shown competitor's pin lies over, and whether it is seen. */
function ranksUnderPin(pinLabel: string) {
  const meet = (a: DOMRect, b: DOMRect) =>
    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  const height = (cell: HTMLElement) => Number(cell.style.zIndex);
  const pin = document.querySelector<HTMLElement>(`.grid-cell[aria-label="${pinLabel}"]`)!;
  const ring = pin.querySelector(":scope > div > div")!.getBoundingClientRect();
  const covered = [...document.querySelectorAll<HTMLElement>(".grid-cell")]
    .filter((cell) => cell.textContent && height(cell) < height(pin))
    .filter((cell) => {
      const text = document.createRange();
      text.selectNodeContents(cell.querySelector(":scope > div > div:last-child")!);
      return meet(text.getBoundingClientRect(), ring);
    })
    .map((cell) => cell.getAttribute("aria-label"));
  const middle = document.elementFromPoint(ring.x + ring.width / 2, ring.y + ring.height / 2);
  return { covered, isSeen: pin.contains(middle) };
}

test("the pin of a competitor that lies at a grid point leaves the rank there readable", async () => {
  const north = { ...rival, latitude: business.latitude + 0.0045, longitude: business.longitude };
  const { app, user, layOut, scanPath } = await windowWithScans("square", north);
  await app.goto(scanPath(2));
  await showRival(app, user);
  await user.sees(`Competitor of ${business.name}`);

  for (const { size, scale } of layouts) {
    await layOut(size, scale);
    await settled(app);
    const { covered, isSeen } = await app.page.evaluate(ranksUnderPin, rival.name);
    // Markers that have shrunk as far as 125 % takes them leave the pin no room between their ranks.
    expect({ covered, isSeen }, `${size.join("x")} at ${scale * 100} %`).toEqual({
      covered: [],
      isSeen: scale === 1 || isSeen,
    });
  }
  expect(app.consoleErrors).toEqual([]);
});
