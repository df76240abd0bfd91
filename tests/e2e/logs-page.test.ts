import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "vitest";

import { startApp } from "./support/app";
import { changeSettings } from "./support/scans";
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
  // A filter is never named as a button that acts.
  const names = await app.page.evaluate(() => {
    const chips = [...document.querySelectorAll('[aria-label="Filter by category"] button')];
    const others = [...document.querySelectorAll("button")].filter((button) => !chips.includes(button));
    return [chips, others].map((buttons) =>
      buttons.map((button) => (button as HTMLElement).innerText.trim()),
    );
  });
  expect(names[0]!.filter((chip) => names[1]!.includes(chip))).toEqual([]);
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

/** Runs in the page: how many lines the newest toast's path takes for the first date and time in it. */
function linesOfDateInToast(): number {
  const description = document.querySelector('[data-sonner-toast][data-index="0"] [data-description]');
  if (!description) return 0;
  const texts: Text[] = [];
  const walker = document.createTreeWalker(description, NodeFilter.SHOW_TEXT);
  while (walker.nextNode()) texts.push(walker.currentNode as Text);
  const match = /\d{4}-\d{2}-\d{2} \d{6}/.exec(texts.map((text) => text.data).join(""));
  if (!match) return 0;
  // The date's ends, as a text node and an offset within it.
  const locate = (position: number) => {
    for (const text of texts) {
      if (position <= text.length) return [text, position] as const;
      position -= text.length;
    }
    throw new Error("beyond the text");
  };
  const range = document.createRange();
  range.setStart(...locate(match.index));
  range.setEnd(...locate(match.index + match[0].length));
  return new Set([...range.getClientRects()].map((box) => Math.round(box.bottom))).size;
}

test("an export's toast keeps the date and time of its file on one line, whatever the folder's name", async () => {
  const app = await startApp({ window: [1280, 720] });
  const user = new User(app.page);
  app.home.sql(sixtyScanEntries);
  await user.click("Logs");
  await user.sees("<b>Point 1</b>");

  // Between them, these names put a line's end at each place in the date and time that follows.
  for (const name of [
    "A",
    "Ab",
    "Abc d",
    "Abcd ef",
    "Abcdef gh",
    "Abcdefg hij",
    "Abcdefghi jkl",
    "Exports 2026",
  ]) {
    await changeSettings(app, { download_path: join(app.home.downloads, name) });
    await user.click("Save the entries matching these filters as a text file");
    await user.sees(`${name} › Korvalune log`);
    expect(await app.page.evaluate(linesOfDateInToast), name).toBe(1);
  }
  expect(app.consoleErrors).toEqual([]);
});
