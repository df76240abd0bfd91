import { rmSync } from "node:fs";
import { setTimeout as delay } from "node:timers/promises";
import { expect, test } from "vitest";

import { Trial } from "../e2e/support/trial";

const killsPerWork = 10;
const quitsPerWork = 3;
const quitMilliseconds = 2000;

type Work = () => Promise<unknown>;

async function completes(scan: Promise<{ status: string }>) {
  expect((await scan).status).toMatch(/^completed?$/);
}

/** Each prepares a piece of work that can be done over and over. */
const works: Record<string, (trial: Trial) => Work | Promise<Work>> = {
  "a scan through DataForSEO": (trial) => () => completes(trial.runScan("dataforseo")),
  "a scan in the browser": (trial) => () => completes(trial.runScan("browser")),
  "a report job": (trial) => () => completes(trial.runReport()),
  "the export of a report": async (trial) => {
    const { id } = await trial.runReport();
    return () => Promise.all([trial.exportReport(id, "pdf"), trial.exportReport(id, "html")]);
  },
  "other exports": (trial) => () => Promise.all([trial.exportCsv(), trial.exportImage(), trial.exportLog()]),
  // Each is removed at once: a second backup within the same second would find the name taken.
  "a database backup": (trial) => async () =>
    rmSync(await trial.app.invoke<string>("export_database_backup")),
};

async function millisecondsOf(work: Work): Promise<number> {
  const start = performance.now();
  await work();
  return performance.now() - start;
}

/** Keeps the work going, and ends the program at a random moment of it. */
async function interrupt(trial: Trial, work: Work, within: number, end: () => Promise<unknown>) {
  let isOver = false;
  const working = (async () => {
    while (!isOver) await work();
  })();
  await Promise.race([working, delay(Math.random() * within)]);
  isOver = true;
  await end();
  await trial.expectRecovery();
}

test.each(Object.entries(works))("crashing and quitting during %s", async (_, prepare) => {
  const trial = await Trial.start();
  const work = await prepare(trial);
  const duration = await millisecondsOf(work);

  for (let round = 0; round < killsPerWork; round++) {
    await interrupt(trial, work, duration, () => trial.app.kill());
  }
  for (let round = 0; round < quitsPerWork; round++) {
    await interrupt(trial, work, duration, async () => {
      const quit = async () => expect(await trial.app.quit()).toBe(0);
      expect.soft(await millisecondsOf(quit), "milliseconds to quit").toBeLessThan(quitMilliseconds);
    });
  }
  await work();
});
