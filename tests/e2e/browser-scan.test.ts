import { expect, onTestFinished, test } from "vitest";

import type { ScanProgress } from "../../ui/api/records";
import { startApp, type App } from "./support/app";
import { chromeLeftovers, chromeProcesses, killChrome } from "./support/chrome";
import { MapSite } from "./support/maps";
import { business, listingsAround, listingsWithRank, rankAt } from "./support/market";
import { changeSettings, createProject, resultsOf, runScan, scanEnd, startScan } from "./support/scans";

const never = new Promise<never>(() => {});

async function start() {
  const maps = await MapSite.start();
  onTestFinished(() => maps.close());
  const app = await startApp({ env: maps.env });
  await changeSettings(app, { concurrency: 3, min_delay_ms: 0, max_delay_ms: 0 });
  const project = await createProject(app, { grid_spacing_meters: 900 });
  const heard = await app.listen<ScanProgress>("scan-progress");
  const lastMessage = async () => (await heard()).at(-1)?.message;
  return { app, maps, project, lastMessage };
}

async function expectNoChrome(app: App) {
  await expect.poll(() => chromeLeftovers(app.home)).toEqual([]);
}

test("stores the right rank at every point, though Chrome is killed on the way", async () => {
  const { app, maps, project } = await start();
  maps.answer = (search) => {
    if (maps.searches.length === 5) killChrome(app.home);
    return { view: "consent", businesses: listingsAround(search) };
  };
  const scan = await runScan(app, project);
  const results = await resultsOf(app, scan.id);

  expect(scan).toMatchObject({ status: "completed", completed_points: 9 });
  expect(results.map(({ rank, error }) => [rank, error])).toEqual(
    results.map((point) => [rankAt(point), null]),
  );
  expect(new Set(results.map(({ rank }) => rank)).size).toBeGreaterThan(3);
  expect(results.find(({ is_center }) => is_center)?.top_results[0]).toMatchObject({
    name: business.name,
    place_id: business.placeId,
    rating: business.rating,
    review_count: business.reviews,
    domain: "perthplumbing.example",
    address: business.address,
  });
  expect(app.process.stderr).toContain("restarting it");
  await expectNoChrome(app);
});

test("a missing Chrome and a blocked search each fail clearly, and the next scan runs", async () => {
  const { app, maps, project, lastMessage } = await start();
  await changeSettings(app, { chrome_path: "/no/such/chrome" });
  expect(await runScan(app, project)).toMatchObject({ status: "failed", completed_points: 0 });
  await expect.poll(lastMessage).toMatch(/^Chrome is required.*\/no\/such\/chrome.*Install Google Chrome/);

  await changeSettings(app, { chrome_path: null });
  maps.answer = () => ({ view: "blocked" });
  const blocked = await runScan(app, project);
  expect(blocked.status).toBe("failed");
  await expect.poll(lastMessage).toContain("blocked 3 searches in a row");
  expect((await resultsOf(app, blocked.id)).map(({ error }) => error)).toEqual(
    Array(3).fill(expect.stringContaining("blocked")),
  );

  // Of a list that stalls, only a rank that was seen is known.
  maps.answer = ({ latitude }) => ({
    businesses: listingsWithRank(latitude > business.latitude + 0.001 ? 15 : 2),
    stall_after: 8,
  });
  const stalled = await runScan(app, project);
  const outcomes = (await resultsOf(app, stalled.id)).map(({ rank, error }) => String(rank ?? error)).sort();
  expect(stalled.status).toBe("completed");
  expect(outcomes).toEqual([
    ...Array(6).fill("2"),
    ...Array(3).fill(expect.stringContaining("stopped loading")),
  ]);
});

test("cancelling keeps the stored points, and neither that, quitting nor a crash leaves Chrome running", async () => {
  const { app, maps, project } = await start();
  maps.answer = (search) => (maps.searches.length <= 3 ? { businesses: listingsAround(search) } : never);
  const scanId = await startScan(app, project);
  await expect.poll(() => resultsOf(app, scanId)).toHaveLength(3);
  await app.invoke("cancel_scan", { scanId });
  expect(await scanEnd(app, scanId)).toMatchObject({ status: "cancelled", completed_points: 3 });
  await expectNoChrome(app);

  const beginSearching = async (running: App) => {
    const before = maps.searches.length;
    await startScan(running, project);
    await expect.poll(() => maps.searches.length).toBeGreaterThan(before);
  };
  await beginSearching(app);
  expect(await app.quit()).toBe(0);
  await expectNoChrome(app);

  const second = await startApp({ home: app.home, env: maps.env });
  await beginSearching(second);
  await second.kill();
  await expect.poll(() => chromeProcesses(app.home)).toEqual([]);
  expect(chromeLeftovers(app.home)).toHaveLength(1);
  await expectNoChrome(await startApp({ home: app.home }));
});
