import { expect, test } from "vitest";

import { scanPresets } from "../../ui/map/scanPresets";
import { startAppWithMaps } from "./support/pictures";
import { changeSettings, createProject, runScan } from "./support/scans";
import { User } from "./support/user";

// In standard mode every point of a scan is read at once, so the page hears them as one burst of events, as many
// as the grid has points.
test("a scan of every preset is watched live, point by point, without an error in the page", async () => {
  const { app } = await startAppWithMaps({ window: [1280, 720] });
  await changeSettings(app, { dataforseo_mode: "standard" });
  const user = new User(app.page);
  for (const { label, gridSize, spacingMeters } of scanPresets) {
    const project = await createProject(app, {
      name: label,
      keywords: ["plumber"],
      grid_size: gridSize,
      grid_spacing_meters: spacingMeters,
    });
    await app.goto(`/project/${project.id}`);
    await user.click('Scan "plumber"');
    await user.sees(/Top Competitors \d+ found/);
    expect(await app.page.$$eval(".grid-cell", (markers) => markers.length), label).toBe(gridSize ** 2);
    expect(app.consoleErrors, label).toEqual([]);
  }

  // The pages that show a scan's progress without its map.
  const wide = await createProject(app, { name: "Wide again", grid_size: 9, grid_spacing_meters: 1600 });
  for (const path of [`/project/${wide.id}`, "/"]) {
    await app.goto(path);
    await user.sees("Wide again");
    await runScan(app, wide);
    expect(app.consoleErrors, path).toEqual([]);
  }
});
