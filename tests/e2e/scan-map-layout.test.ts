import { expect, test } from "vitest";

import type { GridShape, Scan, ScanCompetitors } from "../../ui/api/records";
import type { App } from "./support/app";
import { connectAssistant } from "./support/assistant";
import { startDesktop } from "./support/desktop";
import { createHome } from "./support/home";
import { business, competitors, type Listing } from "./support/market";
import { startAppWithMaps } from "./support/pictures";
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
function listingsAt(lower: number) {
  return ({ latitude, longitude }: { latitude: number; longitude: number }): Listing[] => {
    const [row, column] = [latitude - business.latitude, longitude - business.longitude].map((degrees) =>
      Math.round(degrees / 0.0045),
    ) as [number, number];
    const listings = others.slice(0, 19);
    listings.splice(1 + Math.abs(row) + Math.abs(column) + lower, 0, business);
    if (row > 0) listings.splice(row - 1, 0, rival);
    return listings.slice(0, 20);
  };
}

/** The label of the marker at the business, which ranks there 2nd in the newest scan. */
const centerMarker = (rank: number) => `[aria-label="Rank: ${rank} at -31.92000, 115.80550"]`;

/** A real window with a 7 x 7 grid's scans: two of one keyword and one of another. */
async function windowWithScans(shape: GridShape) {
  const home = createHome();
  const desktop = await startDesktop(home);
  const { app, service } = await startAppWithMaps({ home });
  const project = await createProject(app, { grid_size: 7, grid_spacing_meters: 500, grid_shape: shape });
  const scans: Scan[] = [];
  for (const [lower, keyword] of [
    [2, "blocked drains"],
    [1, "plumber"],
    [0, "plumber"],
  ] as const) {
    service.listings = listingsAt(lower);
    scans.push(await runScan(app, project, keyword));
  }
  const window = await desktop.waitForWindow();
  const user = new User(app.page);

  async function layOut([width, height]: readonly [number, number], scale: number) {
    await user.press("Control+0");
    desktop.xdotool("windowsize", window, width, height);
    await expect.poll(() => app.page.evaluate(() => [innerWidth, innerHeight])).toEqual([width, height]);
    if (scale === 1.25) await user.press("Control+=", "Control+=");
    await expect.poll(() => app.page.evaluate(() => innerWidth)).toBe(Math.round(width / scale));
  }

  const scanPath = (index: number) => `/project/${project.id}/scan/${scans[index]?.id}`;
  return { app, user, layOut, scans, scanPath };
}

/**
 * Runs in the page: what a person would find wrong with the markers on the map. Each marker must lie whole on the
 * map and clear of what lies over it, no two may overlap, they shrink below the size that their spacing asks for
 * only where their neighbours leave no more room, and the grid fills the room that it has.
 */
function markerFaults(): string[] {
  const fullSize = 50;
  const map = document.querySelector(".leaflet-container")!.getBoundingClientRect();
  const card = [...document.querySelectorAll("h3")].find((heading) => heading.textContent === "Company Info");
  const coverings = [
    ["the legend", document.querySelector(".export-map-legend")],
    ["the company card", card?.parentElement],
    ["the zoom buttons", document.querySelector(".leaflet-control-zoom")],
    ["the credits", document.querySelector(".leaflet-control-attribution")],
    ["the point panel", document.querySelector('aside[aria-label="Rank Details"]')],
  ].flatMap(([name, element]) =>
    element instanceof Element ? [{ name, box: element.getBoundingClientRect() }] : [],
  );
  const markers = [...document.querySelectorAll(".grid-cell")]
    .filter((cell) => cell.textContent)
    .map((cell) => {
      const body = cell.querySelector(":scope > div > div:last-child")!;
      const label = cell.getAttribute("aria-label");
      return {
        label,
        box: body.getBoundingClientRect(),
        isRound: getComputedStyle(body).borderRadius === "50%",
      };
    });
  const meet = (a: DOMRect, b: DOMRect) =>
    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  const faults: string[] = [];

  for (const { label, box } of markers) {
    if (box.left < map.left || box.right > map.right || box.top < map.top || box.bottom > map.bottom)
      faults.push(`${label} is cut off by the edge of the map`);
    for (const { name, box: covering } of coverings)
      if (meet(box, covering)) faults.push(`${label} lies under ${name}`);
  }
  let nearest = Infinity;
  markers.forEach((one, index) => {
    for (const other of markers.slice(index + 1)) {
      const [a, b] = [one.box, other.box];
      const [across, down] = [Math.abs(a.x - b.x), Math.abs(a.y - b.y)];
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
  const larger = boxes.map(
    ({ x: left, y: top, width, height }) =>
      new DOMRect(grown(x, left, width), grown(y, top, height), width, height),
  );
  const stillFits = larger.every(
    (box) =>
      box.left >= map.left &&
      box.right <= map.right &&
      box.top >= map.top &&
      box.bottom <= map.bottom &&
      coverings.every(({ box: covering }) => !meet(box, covering)),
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

const layouts = [
  { size: [1280, 720], scale: 1 },
  { size: [1440, 900], scale: 1 },
  { size: [1280, 720], scale: 1.25 },
  { size: [1440, 900], scale: 1.25 },
] as const;

test.each(["square", "circle"] as const)(
  "a %s grid fills the map beside what lies over it, at each window size and scale, with the point panel too",
  async (shape) => {
    const { app, user, layOut, scanPath } = await windowWithScans(shape);
    await app.goto(scanPath(2));
    await user.sees("Average Rank");

    for (const { size, scale } of layouts) {
      const layout = `${size.join("x")} at ${scale * 100} %`;
      await layOut(size, scale);
      await expect.poll(() => app.page.evaluate(markerFaults), { message: layout }).toEqual([]);

      const east = await app.page.$$eval(".grid-cell", (cells) => {
        const easternmost = cells.reduce((one, other) =>
          other.getBoundingClientRect().x > one.getBoundingClientRect().x ? other : one,
        );
        return easternmost.getAttribute("aria-label")!;
      });
      await app.page.click(`[aria-label="${east}"]`);
      await user.sees("Rank Details");
      await expect.poll(() => app.page.evaluate(markerFaults), { message: `${layout}, panel` }).toEqual([]);
      expect(await chosenMarkers(app)).toEqual([east]);
      await user.press("Escape");
      await expect.poll(() => chosenMarkers(app)).toEqual([]);
    }
    expect(app.consoleErrors).toEqual([]);
  },
);

test("the company card gives the figures of the business whose ranks the map shows, also in a picture", async () => {
  const { app, user, layOut, scans, scanPath } = await windowWithScans("square");
  await layOut([1440, 900], 1);
  const { competitors: found } = await app.invoke<ScanCompetitors>("get_scan_competitors", {
    projectId: scans[2]?.project_id,
    scanId: scans[2]?.id,
  });
  const [own, shown] = [
    found.find(({ is_target }) => is_target)!,
    found.find(({ name }) => name === rival.name)!,
  ];
  const card = (average: number, missing?: string) =>
    `Average Rank ${average.toFixed(1)}${missing ? ` Not ranked at ${missing} points` : ""}`;
  const missing = `${shown.total_points - shown.presence_count} of ${shown.total_points}`;
  expect(shown.avg_rank).toBe(2);

  await app.goto(scanPath(2));
  await user.sees(card(own.avg_rank!));
  await showRival(app, user);
  await user.sees(`${card(2, missing)} Map shows ${rival.name}`);
  await expect.poll(() => app.page.evaluate(markerFaults)).toEqual([]);

  // A report's picture of another business draws the same card off screen.
  const assistant = await connectAssistant(app);
  const picture = assistant.call("export_scan_image", { scan_id: scans[2]?.id, place_id: rival.placeId });
  const drawn = () =>
    app.page.evaluate(
      () => document.querySelector<HTMLElement>('[data-testid="hidden-capture-surface"]')?.innerText ?? "",
    );
  await expect.poll(async () => (await drawn()).replace(/\s+/g, " ")).toContain(card(2, missing));
  expect(await picture).toMatchObject({ tiles: "ok" });
  expect(app.consoleErrors).toEqual([]);
});

/** Runs in the page: the open tooltips, and what of each cannot be seen. */
function openTooltips(): { text: string; hidden: string[] }[] {
  const map = document.querySelector(".leaflet-container")!.getBoundingClientRect();
  const card = [...document.querySelectorAll("h3")].find((heading) => heading.textContent === "Company Info");
  const coverings = [
    ["the legend", document.querySelector(".export-map-legend")],
    ["the company card", card?.parentElement],
    ["the zoom buttons", document.querySelector(".leaflet-control-zoom")],
    ["the point panel", document.querySelector('aside[aria-label="Rank Details"]')],
  ] as const;
  return [...document.querySelectorAll<HTMLElement>(".leaflet-tooltip")].map((tooltip) => {
    const box = tooltip.getBoundingClientRect();
    const outside =
      box.left < map.left || box.right > map.right || box.top < map.top || box.bottom > map.bottom;
    const under = coverings.flatMap(([name, element]) => {
      const covering = element?.getBoundingClientRect();
      const meets =
        covering &&
        box.left < covering.right &&
        covering.left < box.right &&
        box.top < covering.bottom &&
        covering.top < box.bottom;
      return meets ? [name] : [];
    });
    return { text: tooltip.innerText.split("\n")[0]!, hidden: [...(outside ? ["the edge"] : []), ...under] };
  });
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
    const [tooltip, ...more] = await app.page.evaluate(openTooltips);
    if (!tooltip || more.length > 0 || tooltip.hidden.length > 0) clipped.push({ label, tooltip, more });
  }
  expect(clipped).toEqual([]);

  // Closing the point panel gives the keyboard's focus back to the marker, which shows its tooltip.
  await app.page.click(centerMarker(2));
  await user.click("Close");
  await user.seesNo("Rank Details");
  await app.page.hover(`[aria-label="${labels[0]}"]`);
  await expect.poll(() => app.page.evaluate(openTooltips)).toHaveLength(1);

  const parkPointer = () => app.page.hover("h1");
  const redraws = [
    ["a competitor", () => showRival(app, user), `Map shows ${rival.name}`],
    ["another scan", () => user.press("ArrowLeft"), centerMarker(3)],
    ["another keyword", () => user.choose("Keyword", "blocked drains"), centerMarker(4)],
  ] as const;
  for (const [what, redraw, drawn] of redraws) {
    await app.page.focus(`.grid-cell[aria-label^="Rank: "]`);
    await expect.poll(() => app.page.evaluate(openTooltips), { message: what }).toHaveLength(1);
    await parkPointer();
    await redraw();
    await (drawn.startsWith("[") ? app.page.waitForSelector(drawn) : user.sees(drawn));
    await expect.poll(() => app.page.evaluate(openTooltips), { message: what }).toEqual([]);
  }
  expect(app.consoleErrors).toEqual([]);
});
