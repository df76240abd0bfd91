import { expect, test } from "vitest";

import type { Scan } from "../../ui/api/records";
import type { App } from "./support/app";
import { holdSearchesAfter } from "./support/dataforseo";
import { listingsWithRank } from "./support/market";
import { startAppWithMaps } from "./support/pictures";
import { createProject, runScan, scanEnd } from "./support/scans";
import { User } from "./support/user";

/** Runs in the page: the colour of each text that reads exactly so, as the page draws it. */
function colorsOfText(text: string): string[] {
  return [...document.querySelectorAll("body *")]
    .filter((element) => element.children.length === 0 && element.textContent?.trim() === text)
    .map((element) => getComputedStyle(element).color);
}

test("an average rank at which the business was found nowhere reads the same, in the same colour, on every page", async () => {
  const { app, service } = await startAppWithMaps({ window: [1280, 720] });
  const user = new User(app.page);
  const project = await createProject(app, { keywords: ["plumber"] });
  service.listings = () => listingsWithRank(null);
  const scan = await runScan(app, project, "plumber");
  const red = "rgb(220, 38, 38)";

  // Reached as a person does, from the scan's page to its project's and on to the list of projects.
  await app.goto(`/project/${project.id}/scan/${scan.id}`);
  const pages = [
    [undefined, "Avg Rank Not found", 2],
    [project.name, "Avg map rank Not found", 2],
    ["Projects", "Avg rank Not found", 1],
  ] as const;
  for (const [path, shown, count] of pages) {
    if (path) await user.click(path);
    await user.sees(new RegExp(shown, "i"));
    const colors = await app.page.evaluate(colorsOfText, "Not found");
    expect({ path, colors: colors.slice(0, count) }).toEqual({ path, colors: Array(count).fill(red) });
    expect(await user.text()).not.toContain("20.0");
  }
  expect(app.consoleErrors).toEqual([]);
});

/** Notes, for every page that is loaded from now on, each address at which the competitors panel asks for a scan. */
async function notingAskedForScans(app: App): Promise<string[]> {
  const asked: string[] = [];
  await app.page.exposeFunction("noteAskedForScan", (path: string) => asked.push(path));
  await app.page.evaluateOnNewDocument(() => {
    const note = Reflect.get(window, "noteAskedForScan") as (path: string) => void;
    new MutationObserver(() => {
      if (document.body?.textContent?.includes("Run a scan to see competitors")) note(location.pathname);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  return asked;
}

test("the competitors are awaited while a scan runs, however its page is reached, also after a reload", async () => {
  const { app, service } = await startAppWithMaps({ window: [1280, 720] });
  const user = new User(app.page);
  const asked = await notingAskedForScans(app);
  const panel = () => app.page.$eval("main", (main) => main.innerText.replace(/\s+/g, " "));

  // Started on its project's page, as a new user does, for projects that have no scan yet.
  for (const name of ["Wembley", "Floreat", "Subiaco"]) {
    const project = await createProject(app, { name, keywords: ["plumber"] });
    await app.goto(`/project/${project.id}`);
    await user.click('Scan "plumber"');
    await user.sees(/Top Competitors \d+ found/);
    expect(asked, name).toEqual([]);
  }

  const project = await createProject(app, { keywords: ["plumber"] });
  const release = holdSearchesAfter(service, 4);
  await app.goto(`/project/${project.id}`);
  await user.click('Scan "plumber"');
  await user.sees("Scanning 4/9 plumber");
  const [running] = await app.invoke<Scan[]>("get_project_scans", { projectId: project.id });

  for (const path of [`/project/${project.id}/scan/live`, `/project/${project.id}/scan/${running?.id}`]) {
    await app.goto(path);
    await expect.poll(panel, { message: path }).toContain("Top Competitors Scanning…");
  }
  expect(asked).toEqual([]);
  release();
  await scanEnd(app, running!.id);
  await user.sees(/Top Competitors \d+ found/);
  expect(asked).toEqual([]);
  // A reload cuts off the basemap's reads of the page that it leaves.
  expect(app.consoleErrors.filter((error) => error !== "TypeError: Failed to fetch")).toEqual([]);
});
