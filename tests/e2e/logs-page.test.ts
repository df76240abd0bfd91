import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "vitest";

import { startApp } from "./support/app";
import { User } from "./support/user";

const sixtyScanEntries = `
  INSERT INTO system_logs (id, timestamp, category, severity, event_type, description, details)
  SELECT value, strftime('%Y-%m-%dT%H:%M:%SZ', 'now', -value || ' minutes'), 'scan', iif(value % 20, 'info', 'error'),
         'point_done', '<b>Point ' || value || '</b>', json_object('point', value)
  FROM generate_series(1, 60)`;

test("the log is paged, filtered, searched, copied, exported and cleared", async () => {
  const app = await startApp();
  const user = new User(app.page);
  app.home.sql(sixtyScanEntries);

  await user.click("Logs", "Scans");
  await user.sees("<b>Point 50</b>");
  await user.click("Load More");
  await user.sees("60 entries shown");
  await user.choose("Filter by severity", "error");
  await user.sees("3 entries shown");
  await user.press("Control+k");
  await user.type("point 40");
  await user.sees("1 entry shown");

  await user.click("✕", "Copy entry");
  await user.sees("Log entry copied");
  const copied = await user.clipboard();
  expect(copied).toMatch(/^\[.+\] ERROR scan\/point_done\n<b>Point 40<\/b>\n {2}point: 40$/);

  await user.click("Save the entries matching these filters as a text file");
  await user.sees("Exported 1 log entry");
  const folder = join(app.home.downloads, "Korvalune Scans");
  expect(readdirSync(folder).map((name) => readFileSync(join(folder, name), "utf8"))).toEqual([
    `${copied}\n`,
  ]);

  await user.click("Clear All", "Delete All Logs", "Clear filters");
  await user.sees("No log entries");
  expect(await app.invoke("get_logs")).toEqual([]);
  expect(app.consoleErrors).toEqual([]);
});
