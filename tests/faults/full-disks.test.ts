import { expect, test } from "vitest";

import type { Scan, ScanProgress } from "../../ui/api/records";
import { chromeLeftovers } from "../e2e/support/chrome";
import { makeReadOnly, SmallDisk } from "../e2e/support/disks";
import { createHome } from "../e2e/support/home";
import { changeSettings, startScan } from "../e2e/support/scans";
import { Trial } from "../e2e/support/trial";

test("a report job whose disk fills up ends, and the next one completes once there is room", async () => {
  const home = createHome();
  const disk = new SmallDisk(home.dataDir);
  const trial = await Trial.start(home);
  const stages: string[] = [];
  await trial.app.relay<{ stage: string }>("report-progress", ({ stage }) => {
    if (stages.push(stage) === 2) disk.fill();
  });
  // When the store cannot take the failure either, only the next start ends this wait.
  const first = trial.runReport().catch(() => undefined);
  const ends = () => stages.filter((stage) => stage === "failed" || stage === "complete");
  await expect.poll(ends, { timeout: 300_000 }).toHaveLength(1);
  // Pictures that find no room are left out, as pictures that cannot be taken are; the store must agree.
  if (ends()[0] === "complete") expect(await first).toMatchObject({ status: "complete" });

  disk.free();
  expect(await trial.runReport()).toMatchObject({ status: "complete" });
  await trial.app.kill();
  await trial.expectRecovery();
});

test("a scan whose points find no room is failed to every reader, and stored so once there is room", async () => {
  const home = createHome();
  const disk = new SmallDisk(home.dataDir);
  const trial = await Trial.start(home);
  await changeSettings(trial.app, { dataforseo_enabled: false });
  const ends: ScanProgress[] = [];
  trial.onProgress = (event) => {
    if (event.status === "running" && event.completed === 0 && ends.length === 0) disk.fill();
    if (event.status !== "running") ends.push(event);
  };
  const scanId = await startScan(trial.app, trial.project);
  await expect.poll(() => ends.length, { timeout: 120_000 }).toBe(1);
  expect(ends[0]).toMatchObject({ scan_id: scanId, status: "failed" });

  const stored = () => home.sql(`SELECT status FROM scans WHERE id = '${scanId}'`);
  const expectFailedToEveryReader = async () => {
    expect(await trial.app.invoke<Scan>("get_scan", { scanId })).toMatchObject({ status: "failed" });
    const listed = await trial.app.invoke<Scan[]>("get_project_scans", { projectId: trial.project.id });
    expect(listed.find(({ id }) => id === scanId)).toMatchObject({ status: "failed" });
    expect(await trial.assistant.call<Scan>("get_scan", { id: scanId })).toMatchObject({ status: "failed" });
  };
  // Whether the store took the status depends on whether its log had room left.
  await expectFailedToEveryReader();

  disk.free();
  await expect.poll(stored, { timeout: 30_000 }).toEqual([{ status: "failed" }]);
  await expectFailedToEveryReader();
  expect(await trial.runScan("browser")).toMatchObject({ status: "completed" });
  await expectFailedToEveryReader();
});

test("without room for temporary files Chrome's work fails, and nothing of it stays", async () => {
  const home = createHome();
  const disk = new SmallDisk(home.tmp);
  const trial = await Trial.start(home);
  const { id } = await trial.runReport();
  disk.fill();
  await expect(trial.exportReport(id, "pdf")).rejects.toThrow();
  await expect.poll(() => chromeLeftovers(home)).toEqual([]);

  disk.free();
  await trial.exportReport(id, "pdf");
  trial.expectWholeExports();
});

test("a report exported to a full or read-only folder says why it failed, and leaves nothing", async () => {
  const trial = await Trial.start();
  const { id } = await trial.runReport();
  const expectRefusals = async (reason: string) => {
    await expect(trial.exportReport(id, "html")).rejects.toThrow(reason);
    await expect(trial.exportReport(id, "pdf")).rejects.toThrow(reason);
  };

  const disk = new SmallDisk(trial.home.downloads);
  disk.fill();
  await expectRefusals("No space left on device");
  disk.free();
  trial.expectWholeExports();

  makeReadOnly(trial.home.downloads);
  await expectRefusals("Read-only file system");
});
