import { readdirSync } from "node:fs";
import { expect, test } from "vitest";

import { makeReadOnly, SmallDisk } from "./support/disks";
import { createHome } from "./support/home";
import type { Scan } from "../../ui/api/records";
import { changeSettings, startScan } from "./support/scans";
import { Trial } from "./support/trial";

/** Starts a scan through DataForSEO and waits for four of its points. The result lets the others follow. */
async function scanHalfWay(trial: Trial): Promise<() => void> {
  let release = () => {};
  const released = new Promise<undefined>((resolve) => (release = () => resolve(undefined)));
  let searches = 0;
  trial.service.fault = ({ endpoint }) => (endpoint === "live" && ++searches > 4 ? released : undefined);
  const scanId = await startScan(trial.app, trial.project);
  await expect.poll(() => trial.announced.at(-1)).toMatchObject({ scan_id: scanId, completed: 4 });
  return release;
}

test("a crash in mid-scan keeps every announced point", async () => {
  const trial = await Trial.start();
  await scanHalfWay(trial);
  await trial.app.kill();
  await trial.expectRecovery();
  expect(trial.home.sql("SELECT status, completed_points FROM scans ORDER BY started_at")).toEqual([
    { status: "completed", completed_points: 9 },
    { status: "failed", completed_points: 4 },
  ]);
});

test("a disk that fills up fails the scan, and the program works again once there is room", async () => {
  const home = createHome();
  const disk = new SmallDisk(home.dataDir);
  const trial = await Trial.start(home);
  const release = await scanHalfWay(trial);
  disk.fill();
  release();
  await expect
    .poll(() => trial.announced.at(-1))
    .toMatchObject({ status: "failed", message: expect.stringContaining("disk is full") });

  disk.free();
  expect(await trial.runScan("dataforseo")).toMatchObject({ status: "completed" });
  await trial.app.quit();
  await trial.expectRecovery();
});

test("a disk that fills up fails a browser scan at once, which keeps the moment it failed", async () => {
  const home = createHome();
  const disk = new SmallDisk(home.dataDir);
  const trial = await Trial.start(home);
  await changeSettings(trial.app, { dataforseo_enabled: false });
  let release = () => {};
  const released = new Promise<undefined>((resolve) => (release = () => resolve(undefined)));
  const answer = trial.maps.answer;
  trial.maps.answer = async (search) =>
    (trial.maps.searches.length > 2 && (await released)) || answer(search);
  const scanId = await startScan(trial.app, trial.project);
  // Two points are answered, and each of the three tabs waits for its next.
  await expect.poll(() => trial.maps.searches.length).toBe(5);

  disk.fill();
  release();
  await expect
    .poll(() => trial.announced.at(-1))
    .toMatchObject({ scan_id: scanId, status: "failed", message: expect.stringContaining("disk is full") });
  expect(trial.maps.searches.length, "points searched after the first that could not be stored").toBe(5);
  const failed = await trial.app.invoke<Scan>("get_scan", { scanId });
  expect(failed).toMatchObject({ status: "failed", completed_at: expect.any(String) });

  disk.free();
  const stored = () => trial.home.sql(`SELECT status, completed_at FROM scans WHERE id = '${scanId}'`);
  await expect.poll(stored).toEqual([{ status: "failed", completed_at: failed.completed_at }]);
});

test("exports to a full or read-only folder say why they failed, and leave nothing", async () => {
  const trial = await Trial.start();
  const { downloads } = trial.home;
  const expectRefusals = async (reason: string) => {
    await expect(trial.exportCsv()).rejects.toThrow(reason);
    await expect(trial.exportImage()).rejects.toThrow(reason);
    await expect(trial.exportLog()).rejects.toThrow(reason);
  };

  const disk = new SmallDisk(downloads);
  await trial.exportCsv();
  disk.fill();
  await expectRefusals("No space left on device");
  disk.free();
  expect(readdirSync(downloads)).toContain("ranks.csv");
  trial.expectWholeExports();

  makeReadOnly(downloads);
  await expectRefusals("Read-only file system");
});
