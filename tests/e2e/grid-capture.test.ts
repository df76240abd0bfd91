import { expect, test } from "vitest";

import { connectAssistant } from "./support/assistant";
import { business, competitors, listingsWithRank } from "./support/market";
import { markerColors, Picture, startAppWithMaps } from "./support/pictures";
import { changeSettings, createProject, runScan } from "./support/scans";
import { basemapColors } from "./support/tile-server";

/** The coloured pixels of a marker of 50 points at twice the size, less its border and label, roughly. */
const markerArea = 6000;

/** A hidden program with one scan whose northern row ranks 2nd, middle row 7th and southern row not at all. */
async function hiddenProgramWithScan() {
  const { app, service, tiles } = await startAppWithMaps({ args: ["--minimized"] });
  service.listings = ({ latitude }) => {
    const row = Math.round((latitude - business.latitude) / 0.0045);
    return listingsWithRank(row > 0 ? 2 : row === 0 ? 7 : null);
  };
  const scan = await runScan(app, await createProject(app));
  const assistant = await connectAssistant(app);

  async function capture(options: object = {}) {
    const reply = await assistant.call<{ path: string; tiles: string; theme: string; zoom: string }>(
      "export_scan_image",
      { scan_id: scan.id, ...options },
    );
    return { ...reply, picture: new Picture(reply.path) };
  }
  return { app, tiles, capture };
}

const markerCount = (picture: Picture, color: string) => Math.round(picture.area(color) / markerArea);

test("a window that was never shown draws markers over the basemap", async () => {
  const { app, capture } = await hiddenProgramWithScan();
  expect(await app.page.evaluate(() => document.visibilityState)).toBe("hidden");

  const { picture, ...own } = await capture();
  expect(own).toMatchObject({ tiles: "ok", theme: "dark", zoom: "close" });
  expect(picture.size).toEqual([2400, 1800]);
  expect(picture.share(basemapColors.dark.water)).toBeGreaterThan(0.35);
  expect(picture.share(basemapColors.dark.land)).toBeGreaterThan(0.35);
  const { green, yellow, red } = markerColors;
  expect([green, yellow, red].map((color) => markerCount(picture, color))).toEqual([3, 3, 3]);
  const middleColumn = Array.from({ length: 1800 }, (_, y) => picture.colorAt(1200, y));
  expect([...new Set(middleColumn)].filter((color) => [green, yellow, red].includes(color))).toEqual([
    green,
    yellow,
    red,
  ]);

  await changeSettings(app, { map_theme: "light" });
  const rival = await capture({ place_id: competitors[1]?.placeId, zoom: "wide" });
  expect(rival).toMatchObject({ tiles: "ok", theme: "light", zoom: "wide" });
  expect(rival.picture.share(basemapColors.light.water)).toBeGreaterThan(0.35);
  expect(
    markerCount(rival.picture, markerColors.absent),
    "where the tracked business took its place",
  ).toBeGreaterThanOrEqual(3);
  expect(markerCount(rival.picture, red)).toBe(0);
  expect(app.consoleErrors).toEqual([]);
});

test("a capture says so while the tile host is down, and recovers with it", async () => {
  const { tiles, capture } = await hiddenProgramWithScan();
  tiles.isDown = true;
  const blank = await capture();
  expect(blank.tiles).toBe("missing");
  expect(blank.picture.share(basemapColors.dark.land)).toBeGreaterThan(0.85);
  expect(markerCount(blank.picture, markerColors.green)).toBe(3);

  tiles.isDown = false;
  expect((await capture()).tiles).toBe("ok");
});
