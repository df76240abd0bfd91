import { expect, test } from "vitest";

import { listingsAround } from "../tests/e2e/support/market";
import { createProject, runScan, startAppWithDataforseo } from "../tests/e2e/support/scans";
import { reportFigure } from "./support/figures";

test("a live scan waits for its searches side by side", async () => {
  const { app, service } = await startAppWithDataforseo();
  service.searchMilliseconds = 500;
  // 20 listings at every point, none of them missing a field.
  service.listings = (search) =>
    listingsAround(search)
      .filter((listing) => !listing.sponsored)
      .map((listing) => ({
        rating: 4.1,
        reviews: 87,
        website: `https://${listing.placeId?.toLowerCase()}.example/`,
        ...listing,
      }));
  const project = await createProject(app, { grid_size: 9 });

  const times: number[] = [];
  for (let round = 0; round < 7; round++) {
    const scan = await runScan(app, project);
    expect(scan).toMatchObject({ status: "completed", completed_points: 81 });
    times.push(Date.parse(scan.completed_at ?? "") - Date.parse(scan.started_at ?? ""));
  }
  // The best round is the one that the machine's other load disturbed least.
  reportFigure("81-point live scan / one search", Math.min(...times) / service.searchMilliseconds, {
    at_most: 1.2,
  });
});
