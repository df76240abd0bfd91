import { dirname, join } from "node:path";
import { setTimeout as pause } from "node:timers/promises";
import { test } from "vitest";

import { programPath, attach } from "../tests/e2e/support/app";
import { createHome, type Home } from "../tests/e2e/support/home";
import { freePort } from "../tests/e2e/support/ports";
import { waitFor } from "../tests/e2e/support/wait";
import { median, reportFigure } from "./support/figures";
import { memoryKib, settlingSeconds } from "./support/processes";

const emptyView = join(dirname(programPath), "bench/empty_view");
const roundCount = 5;

async function measure(home: Home, binary: string) {
  const env = { QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${await freePort()}` };
  const started = Date.now();
  const program = home.spawn(binary, [], env);
  // Attaching would cost time and memory, so it comes last; the page remembers when it painted.
  await pause(settlingSeconds * 1000);
  const kib = memoryKib(program.pid);
  const page = await attach(program);
  const painted = await waitFor("the first paint", () =>
    page.evaluate(() => {
      const [paint] = performance.getEntriesByName("first-contentful-paint");
      return paint && performance.timeOrigin + paint.startTime;
    }),
  );
  await program.kill("SIGTERM");
  return { ms: painted - started, kib };
}

test("start-up against an empty web view", async () => {
  const [programHome, emptyHome] = [createHome(), createHome()];
  const program = [];
  const empty = [];
  for (let round = 0; round < roundCount; round++) {
    program.push(await measure(programHome, programPath));
    empty.push(await measure(emptyHome, emptyView));
  }
  console.log({ program, empty });

  const fastest = (runs: { ms: number }[]) => Math.min(...runs.map((run) => run.ms));
  const memory = (runs: { kib: number }[]) => median(runs.map((run) => run.kib));
  reportFigure("start to first paint / empty web view", fastest(program) / fastest(empty), { at_most: 1.3 });
  reportFigure("idle memory / empty web view", memory(program) / memory(empty), { at_most: 1.25 });
});
