import { expect, onTestFinished, test } from "vitest";

import type { Scan, ScanNotice, ScanProgress } from "../../ui/api/records";
import { startApp, type App } from "./support/app";
import type { Dataforseo, Fault } from "./support/dataforseo";
import { MapSite } from "./support/maps";
import { business, rankAt } from "./support/market";
import {
  changeSettings,
  createProject,
  createWeeklySchedule,
  resultsOf,
  runScan,
  scanEnd,
  startAppWithDataforseo,
  startScan,
} from "./support/scans";

async function expectRightRanks(app: App, scan: Scan) {
  const results = await resultsOf(app, scan.id);
  expect(scan.status).toBe("completed");
  expect(results.map(({ rank }) => rank)).toEqual(results.map(rankAt));
  expect(new Set(results.map(({ rank }) => rank)).size).toBeGreaterThan(3);
}

async function expectSpendRecorded(app: App, service: Dataforseo) {
  const { total_usd } = await app.invoke<{ total_usd: number }>("get_spend_summary");
  expect(total_usd).toBeCloseTo(service.charged, 9);
}

test("all three modes store the right rank at every point, and what they cost", async () => {
  const { app, service } = await startAppWithDataforseo();
  const project = await createProject(app, { grid_size: 5 });
  for (const mode of ["live", "priority", "standard"] as const) {
    await changeSettings(app, { dataforseo_mode: mode });
    const scan = await runScan(app, project);
    await expectRightRanks(app, scan);
    await expectSpendRecorded(app, service);
    const centre = (await resultsOf(app, scan.id)).find(({ is_center }) => is_center);
    expect(centre?.top_results[0]).toMatchObject({
      place_id: business.placeId,
      review_count: business.reviews,
    });
  }
  expect(service.charged).toBeCloseTo(25 * (0.002 + 0.0012 + 0.0006), 9);
  expect(await app.invoke("get_daily_scan_info")).toMatchObject({ today_count: 0 });
});

test("a failing service gives a clear error and loses neither points nor spend", async () => {
  const { app, service } = await startAppWithDataforseo();
  const project = await createProject(app);
  const heard = await app.listen<ScanProgress>("scan-progress");
  const faults: [Fault, string][] = [
    [401, "invalid DataForSEO credentials"],
    [500, "DataForSEO request failed (HTTP 500 Internal Server Error)"],
    ["garbage", "Failed to parse DataForSEO response"],
    ["hang-up", "Network error contacting DataForSEO"],
  ];
  for (const [fault, error] of faults) {
    service.fault = ({ endpoint }) => (endpoint === "live" ? fault : undefined);
    expect((await runScan(app, project)).status).toBe("failed");
    await expect.poll(async () => (await heard()).at(-1)?.message).toContain(error);

    let served = 0;
    service.fault = ({ endpoint }) => (endpoint === "live" && ++served > 4 ? fault : undefined);
    const results = await resultsOf(app, (await runScan(app, project)).id);
    expect(results.filter(({ found }) => found)).toHaveLength(4);
    expect(results.filter((point) => point.error?.includes(error))).toHaveLength(5);
    await expectSpendRecorded(app, service);
  }
});

test("a balance that will not do sends the scan to the browser, with a notice", async () => {
  const maps = await MapSite.start();
  onTestFinished(() => maps.close());
  const { app, service } = await startAppWithDataforseo({ env: maps.env });
  await changeSettings(app, { concurrency: 3 });
  service.balance = 0.01;
  const notices = await app.listen<ScanNotice>("scan-notice");

  await expectRightRanks(app, await runScan(app, await createProject(app, { grid_spacing_meters: 900 })));
  expect(await notices()).toMatchObject([{ reason: expect.stringContaining("$0.0100 remaining") }]);
  expect(await app.invoke("get_logs", { search: "api_scan_fallback" })).toHaveLength(1);
  expect(await app.invoke("get_daily_scan_info")).toMatchObject({ today_count: 1 });
  expect(service.charged).toBe(0);
});

test("a full queue refuses, queued and running scans cancel, and the next scan runs", async () => {
  const { app, service } = await startAppWithDataforseo();
  const project = await createProject(app);
  let letAnswer = () => {};
  const held = new Promise<undefined>((resolve) => (letAnswer = () => resolve(undefined)));
  service.fault = ({ endpoint }) => (endpoint === "live" ? held : undefined);

  const running = await startScan(app, project);
  await expect.poll(() => service.requestsTo("live")).toHaveLength(9);
  const queued = await Promise.all(Array.from({ length: 100 }, () => startScan(app, project)));
  await expect(startScan(app, project)).rejects.toThrow("Scan queue is full");
  await expect(app.invoke("delete_project", { id: project.id })).rejects.toThrow("running or queued");
  await expect(app.invoke("delete_scan", { scanId: running })).rejects.toThrow("running or queued");

  const [spared = "", ...dropped] = queued;
  await Promise.all(dropped.map((scanId) => app.invoke("cancel_queued_scan", { scanId })));
  await app.invoke("cancel_scan", { scanId: running });
  letAnswer();

  expect((await scanEnd(app, spared)).status).toBe("completed");
  const last = await runScan(app, project);
  expect(await app.invoke("get_project_scans", { projectId: project.id })).toMatchObject([
    { id: last.id, status: "completed" },
    { id: spared },
    { id: running, status: "cancelled" },
  ]);
  expect(await resultsOf(app, running)).toHaveLength(9);
  await expectSpendRecorded(app, service);
});

test("a schedule missed while the program was closed waits for the user, and then fires", async () => {
  const { app: earlier, service } = await startAppWithDataforseo();
  const project = await createProject(earlier, { grid_spacing_meters: 900 });
  await changeSettings(earlier, { dataforseo_enabled: false });
  const schedule = await createWeeklySchedule(earlier, project, { scan_type: "dataforseo" });
  await earlier.quit();
  earlier.home.sql("UPDATE schedules SET next_run_at = '2020-01-01T09:00:00Z'");

  const app = await startApp({ home: earlier.home, env: service.env });
  await expect
    .poll(() => app.invoke("get_missed_schedules"))
    .toMatchObject([{ keyword_count: 2, local: false }]);
  expect(await app.invoke("run_missed_schedules", { scheduleIds: [schedule.id] })).toBe(1);

  const scans = () => app.invoke<Scan[]>("get_project_scans", { projectId: project.id });
  await expect.poll(scans).toMatchObject([{ status: "completed" }, { status: "completed" }]);
  for (const scan of await scans()) await expectRightRanks(app, scan);
  expect(await app.invoke("get_schedules")).toEqual([{ ...schedule, last_run_at: expect.any(String) }]);
});
