import { expect, test } from "vitest";

import { createProject, runScan, startAppWithDataforseo } from "../tests/e2e/support/scans";
import { reportFigure } from "./support/figures";

test("a live scan waits for its searches side by side", async () => {
  const { app, service } = await startAppWithDataforseo();
  service.searchMilliseconds = 500;
  const project = await createProject(app, { grid_size: 9 });

  const times: number[] = [];
  for (let round = 0; round < 7; round++) {
    const scan = await runScan(app, project);
    expect(scan).toMatchObject({ status: "completed", completed_points: 81 });
    times.push(Date.parse(scan.completed_at ?? "") - Date.parse(scan.started_at ?? ""));
  }
  // The best round is the one that the machine's other load disturbed least.
  reportFigure("81-point live scan / one search", Math.min(...times) / service.searchMilliseconds, {
    at_most: 1.3,
  });
});
