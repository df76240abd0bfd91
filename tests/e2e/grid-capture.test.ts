import { PNG } from "pngjs";
import { expect, test } from "vitest";

import { connectAssistant } from "./support/assistant";
import { business, competitors, listingsWithRank } from "./support/market";
import { Picture, startAppWithMaps } from "./support/pictures";
import { changeSettings, createProject, runScan } from "./support/scans";
import { basemapColors } from "./support/tile-server";

const rowsOf = (...colors: string[]) => colors.flatMap((color) => [color, color, color]);

/** A hidden program with one scan whose northern row ranks 2nd, middle row 7th and southern row not at all. */
async function hiddenProgramWithScan() {
  const { app, service, tiles } = await startAppWithMaps({ args: ["--minimized"] });
  service.listings = ({ latitude }) => {
    const row = Math.round((latitude - business.latitude) / 0.0045);
    return listingsWithRank(row > 0 ? 2 : row === 0 ? 7 : null);
  };
  // The picture's foreground is XML, which allows no control character.
  const scan = await runScan(app, await createProject(app, { keywords: ["plumber\u0008"] }));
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

test("a window that was never shown draws markers over the basemap", async () => {
  const { app, capture } = await hiddenProgramWithScan();
  expect(await app.page.evaluate(() => document.visibilityState)).toBe("hidden");

  const { picture, ...own } = await capture();
  expect(own).toMatchObject({ tiles: "ok", theme: "dark", zoom: "close" });
  expect(picture.size).toEqual([2400, 1800]);
  expect(picture.share(basemapColors.dark.water)).toBeGreaterThan(0.35);
  expect(picture.share(basemapColors.dark.land)).toBeGreaterThan(0.35);
  expect(picture.markers()).toEqual(rowsOf("green", "yellow", "red"));
  expect(Math.min(...picture.inkInMarkers("#ffffff")), "each marker's white rank, in pixels").toBeGreaterThan(
    50,
  );

  const logo = new PNG({ width: 1, height: 1 });
  logo.data = Buffer.from("ff00ffff", "hex");
  const white_label_logo = `data:image/png;base64,${PNG.sync.write(logo).toString("base64")}`;
  await changeSettings(app, { map_theme: "light", map_logo_mode: "custom", white_label_logo });
  const rival = await capture({ place_id: competitors[1]?.placeId, zoom: "wide" });
  expect(rival).toMatchObject({ tiles: "ok", theme: "light", zoom: "wide" });
  expect(rival.picture.share(basemapColors.light.water)).toBeGreaterThan(0.35);
  expect(rival.picture.markers(), "displaced where the tracked business is 2nd").toEqual(
    rowsOf("grey", "green", "green"),
  );
  expect(rival.picture.area("#ff00ff"), "the logo, 80 pixels square").toBeGreaterThan(6000);
  expect(app.consoleErrors).toEqual([]);
});

test("a capture says so while the tile host is down, and recovers with it", async () => {
  const { tiles, capture } = await hiddenProgramWithScan();
  tiles.isDown = true;
  const blank = await capture();
  expect(blank.tiles).toBe("missing");
  // All but the markers, the legend and the company card, which a picture for print draws large.
  expect(blank.picture.share(basemapColors.dark.land)).toBeGreaterThan(0.75);
  expect(blank.picture.markers()).toEqual(rowsOf("green", "yellow", "red"));

  tiles.isDown = false;
  expect((await capture()).tiles).toBe("ok");
});
