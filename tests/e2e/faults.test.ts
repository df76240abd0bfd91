import { readdirSync } from "node:fs";
import { expect, test } from "vitest";

import { makeReadOnly, SmallDisk } from "./support/disks";
import { createHome } from "./support/home";
import { startScan } from "./support/scans";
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
