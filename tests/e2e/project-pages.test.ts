import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { parse } from "csv-parse/sync";
import { expect, test } from "vitest";

import type { Project, Scan } from "../../ui/api/records";
import { windowSizes, type App } from "./support/app";
import { holdSearchesAfter } from "./support/dataforseo";
import { startGeocoder } from "./support/geocoder";
import { business, competitors, listingsWithRank } from "./support/market";
import { Picture, startAppWithMaps } from "./support/pictures";
import { changeSettings, createProject, runScan, startAppWithDataforseo, startScan } from "./support/scans";
import { basemapColors } from "./support/tile-server";
import { User } from "./support/user";

const hostileName = '<img src="x" onerror="console.error(1)">';

/** The labels of the markers that lie whole within the map, from north-west to south-east. */
function visibleMarkers({ page }: App): Promise<string[]> {
  return page.$$eval(".grid-cell", (markers) =>
    markers
      .map((marker) => ({ label: marker.textContent ?? "", box: marker.getBoundingClientRect() }))
      .filter(({ label, box }) => {
        const map = document.querySelector(".leaflet-container")!.getBoundingClientRect();
        return (
          label &&
          box.left > map.left &&
          box.right < map.right &&
          box.top > map.top &&
          box.bottom < map.bottom
        );
      })
      .sort((a, b) => a.box.y - b.box.y || a.box.x - b.box.x)
      .map(({ label }) => label),
  );
}

function exportsIn(app: App, ...folders: string[]): string[] {
  const folder = join(app.home.downloads, "Korvalune Scans", ...folders);
  return existsSync(folder) ? readdirSync(folder).map((name) => join(folder, name)) : [];
}

/** The rows of the keyword table whose cells do not stand in the columns of its headings. */
function rowsOffTheColumns({ page }: App): Promise<string[][]> {
  return page.$eval("table", (table) => {
    const edges = (row: HTMLTableRowElement) =>
      [...row.cells].map((cell) => {
        const { left, right } = cell.getBoundingClientRect();
        return `${Math.round(left)}-${Math.round(right)}`;
      });
    const columns = edges(table.tHead!.rows[0]!).join(" ");
    return [...table.tBodies[0]!.rows].map(edges).filter((row) => row.join(" ") !== columns);
  });
}

/** The dates, sources and costs of the expanded scans that stand under another heading than their own. */
function scanValuesUnderOtherHeadings({ page }: App): Promise<string[]> {
  return page.$eval("table", (table) => {
    const texts = (row: HTMLTableRowElement) => [...row.cells].map((cell) => cell.textContent ?? "");
    const ownHeadings: [RegExp, string][] = [
      [/\d:\d\d/, "Scanned"],
      [/^(API|Local)/, "Source"],
      [/^\$\d/, "Cost"],
    ];
    const misplaced: string[] = [];
    let headings = texts(table.tHead!.rows[0]!);
    for (const row of table.tBodies[0]!.rows) {
      const isScan = row.querySelector('input[type="checkbox"]') !== null;
      if (!isScan) headings = row.querySelector("th") ? texts(row) : texts(table.tHead!.rows[0]!);
      if (!isScan) continue;
      texts(row).forEach((text, column) => {
        const own = ownHeadings.find(([shape]) => shape.test(text))?.[1];
        if (own && headings[column] !== own) misplaced.push(`${text} under "${headings[column]}"`);
      });
    }
    return misplaced;
  });
}

async function reopen(app: App, project: Project): Promise<User> {
  const user = new User(app.page);
  await app.goto("/");
  await user.click(project.name);
  return user;
}

test("a project is created from the keyboard, edited, duplicated, found and deleted", async () => {
  const { app } = await startAppWithMaps({ env: { KORVALUNE_GEOCODER_URL: (await startGeocoder()).url } });
  await changeSettings(app, { default_grid_size: 5, default_grid_spacing: 500 });
  const user = new User(app.page);

  await user.sees("Create First Project");
  await user.press("Control+n");
  await user.sees("Current scan spec: 5×5 • 500m");
  for (const [tabs, text] of [
    [3, "Hay Street"],
    [1, "Perth Plumbing"],
    [2, "1 Hay St\n"],
  ] as const) {
    await user.press(...Array(tabs).fill("Tab"));
    await user.type(text);
  }
  await user.sees("25 points covering about 2.0 km × 2.0 km");
  await user.press("Tab", "Tab", "Tab", "Tab");
  await user.type("plumber,Plumber,blocked  drains\n\n");
  await user.sees("Projects 1 client");
  expect(await app.invoke("get_projects")).toMatchObject([
    {
      name: "Hay Street",
      address: "1 Hay St",
      latitude: -31.92,
      keywords: ["plumber", "blocked drains"],
      grid_size: 5,
    },
  ]);

  await user.click("Hay Street", "Edit Project", "Hexagon");
  await user.sees("19 points covering");
  await user.click("Save Changes");
  await user.sees("Hexagon 5 · 500m · -31.9200, 115.8055");

  await user.click("Projects", "Duplicate project Hay Street", "Create Project");
  await user.sees("Projects 2 clients");
  await user.press("/");
  await user.type("COPY");
  await user.sees("Projects 1 of 2 clients");
  await user.click("Delete project Hay Street (copy)", "Delete project", "Clear Search");
  await user.sees("Projects 1 client");
  expect(await app.invoke("get_projects")).toMatchObject([{ name: "Hay Street", grid_shape: "hexagon" }]);
  expect(app.consoleErrors).toEqual([]);
});

test("a scan fills the map, a point and a competitor are opened, and the picture is exported", async () => {
  const { app, service } = await startAppWithMaps();
  const [leader, ...others] = listingsWithRank(7).slice(1);
  service.listings = () => [{ ...leader, name: hostileName }, ...others];
  const release = holdSearchesAfter(service, 4);
  const user = await reopen(app, await createProject(app));

  await user.click("Scan one keyword ▾");
  await user.press("ArrowDown", "Enter");
  await user.sees("Scanning 4/9 blocked drains");
  await expect.poll(() => visibleMarkers(app)).toEqual(Array(4).fill("7"));
  release();
  await user.sees("20 found");
  await expect.poll(() => visibleMarkers(app)).toEqual(Array(9).fill("7"));

  const center = '[aria-label="Rank: 7 at -31.92000, 115.80550"]';
  // Pointed at anew each time, since the view may still be fitted to the stored results.
  await expect
    .poll(() => app.page.hover(center).then(() => user.text()))
    .toContain(`Business Location -31.92000, 115.80550 Top Results: 1. ${hostileName}`);
  await app.page.click(center);
  await user.sees(/Top 20 Search Results/i);
  await user.click("Open in Maps ↗");
  await expect
    .poll(() => app.home.opened())
    .toEqual([`https://www.google.com/maps/place/?q=place_id:${leader?.placeId}`]);
  await user.click("View grid");
  await expect.poll(() => visibleMarkers(app)).toEqual(Array(9).fill("1"));
  await user.press("Escape");
  await user.seesNo("Rank Details");
  await user.press("Enter");
  await user.sees("Rank Details");

  const rival = competitors[2]?.name ?? "";
  await app.page.click(`button [title="${rival}"]`);
  await expect.poll(() => visibleMarkers(app)).toEqual(Array(9).fill("3"));
  await user.sees(`Company ${rival} Competitor of ${business.name}`);
  await user.click("Export Image");
  await user.sees("Map exported");
  const [path = "", ...more] = exportsIn(app, "Perth", "blocked drains");
  expect([path.endsWith(` - ${rival}.png`), more]).toEqual([true, []]);
  const picture = new Picture(path);
  expect(picture.share(basemapColors.dark.water)).toBeGreaterThan(0.3);
  expect(picture.markers()).toEqual(Array(9).fill("green"));
  expect(app.consoleErrors).toEqual([]);
});

test("a business listed under another spelling and without its place id opens the grid of its figures", async () => {
  const { app, service } = await startAppWithMaps();
  const rival = { ...competitors[0]!, website: undefined };
  expect(rival.name).toBe("Wembley Plumbing & Gas");
  // Its place id only at the centre; north of it spelt with "and", elsewhere with "&", and never with a website.
  service.listings = ({ latitude, longitude }) => {
    const [advertisement, , ...others] = listingsWithRank(7);
    const atCenter = Math.hypot(latitude - business.latitude, longitude - business.longitude) < 1e-7;
    const spelt = latitude > business.latitude + 1e-7 ? rival.name.replace("&", "and") : rival.name;
    const listed = atCenter ? rival : { ...rival, name: spelt, placeId: undefined };
    return [advertisement!, listed, ...others];
  };
  const project = await createProject(app);
  const scan = await runScan(app, project);
  const user = new User(app.page);
  await app.goto(`/project/${project.id}/scan/${scan.id}`);
  await user.sees("20 found");

  const northmost = await app.page.$$eval('[aria-label^="Rank: "]', (markers) =>
    markers
      .map((marker) => ({
        label: marker.getAttribute("aria-label"),
        top: marker.getBoundingClientRect().top,
      }))
      .sort((one, other) => one.top - other.top)
      .map(({ label }) => label),
  );
  await app.page.click(`[aria-label="${northmost[0]}"]`);
  await user.sees("1 Wembley Plumbing and Gas");
  await user.click("View grid");
  await expect.poll(() => visibleMarkers(app)).toEqual(Array(9).fill("1"));
  await user.sees(`Company ${rival.name} Competitor of ${business.name}`);
  expect(app.consoleErrors).toEqual([]);
});

test("all keywords are scanned in turn, and each picture is exported by itself", async () => {
  const { app, service } = await startAppWithMaps();
  await changeSettings(app, { auto_export_image: true });
  service.listings = ({ keyword }) => listingsWithRank(keyword === "plumber" ? 2 : null);
  const user = await reopen(app, await createProject(app));

  await user.click("Scan all keywords (2)");
  await user.sees("Perth › blocked drains");
  const markersOf = (keyword: string) =>
    exportsIn(app, "Perth", keyword).map((path) => new Picture(path).markers());
  expect(markersOf("plumber")).toEqual([Array(9).fill("green")]);
  expect(markersOf("blocked drains")).toEqual([Array(9).fill("red")]);

  await user.choose("Keyword", "plumber");
  await expect.poll(() => visibleMarkers(app)).toEqual(Array(9).fill("2"));
  expect(app.consoleErrors).toEqual([]);
});

test("scans are compared in the history, stepped through, exported and deleted", async () => {
  const { app, service } = await startAppWithMaps();
  const project = await createProject(app);
  const scans: Scan[] = [];
  for (const rank of [9, 4]) {
    service.listings = () => listingsWithRank(rank);
    scans.push(await runScan(app, project));
  }
  app.home.sql(`
    UPDATE scans SET completed_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now', '-40 days') WHERE id = '${scans[0]?.id}'`);
  const user = await reopen(app, project);

  await user.sees(/4\.0 ▲ 5\.0 since previous scans .* plumber 2 scans 4\.0 ▲ 5\.0 100% 0%/);
  await user.click("30 days");
  await user.sees("plumber 1 scan 4.0 —");
  await user.click("Runs");
  await user.sees("avg 4.0 ▲ 1 ▼ 0 $0.02");
  await user.click("All time", "Timeline", "9");
  await expect.poll(() => visibleMarkers(app)).toEqual(Array(9).fill("9"));
  await user.press("ArrowRight");
  await user.sees("2 of 2");
  await expect.poll(() => visibleMarkers(app)).toEqual(Array(9).fill("4"));

  await user.click(project.name);
  await user.sees("NF = not found");
  await user.click("Keywords", "Show scans for plumber");
  await user.press("Tab", "Tab", "Tab", "Tab", "Space", "Tab", "Tab", "Tab", "Space");
  await user.sees("2 scans selected");
  await user.click("Export CSV");
  await user.sees("Scans exported");
  const lines: { rank: string }[] = parse(readFileSync(exportsIn(app, "Perth")[0] ?? ""), { columns: true });
  expect(lines.map((line) => line.rank).join("")).toBe("999999999444444444");

  await user.click("Delete scan");
  await user.sees("plumber 1 scan 9.0");
  await user.click("Projects");
  await expect
    .poll(() => app.invoke("get_project_scans", { projectId: project.id }))
    .toMatchObject([{ id: scans[0]?.id }]);
  expect(app.consoleErrors).toEqual([]);
});

test("a prospect made from the clients tab is shown on the prospects tab, and each tab counts its own", async () => {
  const { app } = await startAppWithMaps();
  const user = new User(app.page);
  await createProject(app, { name: "Hay Street" });
  await createProject(app, { name: "Murray Street" });

  await app.goto("/");
  await user.sees("Projects 2 clients");
  await user.click("Duplicate project Hay Street");
  await user.choose("Type", "prospect");
  await user.click("Create Project");
  await user.sees("Projects 1 prospect");
  await user.sees("Hay Street (copy) PROSPECT Perth Plumbing");
  expect(await app.page.$eval('[aria-pressed="true"]', (tab) => tab.textContent)).toBe("Prospects");
  await user.click("Clients", "Search projects");
  await user.type("murray");
  await user.sees("Projects 1 of 2 clients");
  expect(app.consoleErrors).toEqual([]);
});

test("a scan's competitors are awaited while it waits in the queue and runs, and shown once it ends", async () => {
  const { app, service } = await startAppWithMaps();
  const release = holdSearchesAfter(service, 0);
  const [first, waiting] = [await createProject(app, { name: "Subiaco" }), await createProject(app)];
  const user = new User(app.page);
  const panel = () => app.page.$eval("main", (main) => main.innerText.replace(/\s+/g, " "));

  // The page is open when an assistant queues this project's scan behind another one.
  await app.goto(`/project/${waiting.id}/scan/live`);
  await user.sees("Run a scan to see competitors");
  await startScan(app, first);
  await startScan(app, waiting);
  await expect.poll(panel, { timeout: 5000 }).toContain("Top Competitors Scanning…");
  expect(await panel()).toContain("Scanning in progress");
  release();
  await user.sees(/Top Competitors \d+ found/);
  expect(await panel()).not.toContain("Run a scan");
  expect(app.consoleErrors).toEqual([]);
});

test("the history's scans line up with its columns, its runs count scans of keywords, and spent money stays", async () => {
  const { app } = await startAppWithDataforseo({ window: [1280, 720] });
  const project = await createProject(app);
  for (const keyword of ["plumber", "plumber", "blocked drains"]) await runScan(app, project, keyword);
  const user = await reopen(app, project);
  const spend = () => app.page.$eval('[aria-label="API spend"]', (card) => card.textContent);
  await user.sees("3 API scans");
  const spent = await spend();

  await user.click("Runs");
  await user.sees("3 scans of 2 keywords");
  await user.click("Keywords", "Show scans for plumber");
  expect(await rowsOffTheColumns(app)).toEqual([]);

  await user.click("Delete scan");
  await user.sees("plumber 1 scan");
  expect(await spend()).toBe(spent);
  await expect.poll(() => app.invoke<Scan[]>("get_project_scans", { projectId: project.id })).toHaveLength(2);
  await app.goto(`/project/${project.id}`);
  await user.sees("plumber 1 scan");
  expect(await spend()).toBe(spent);
  expect(app.consoleErrors).toEqual([]);
});

test.each(windowSizes)(
  "at %i x %i every expanded scan lines up under headings of its own, and each keyword is counted once",
  async (...size) => {
    const { app, service } = await startAppWithDataforseo({ window: size });
    const project = await createProject(app);
    for (const [keyword, rank] of [
      ["plumber", 9],
      ["blocked drains", null],
      ["plumber", 4],
    ] as const) {
      service.listings = () => listingsWithRank(rank);
      await runScan(app, project, keyword);
    }
    const user = await reopen(app, project);
    await user.click("Show scans for plumber");
    expect(await rowsOffTheColumns(app)).toEqual([]);
    expect(await scanValuesUnderOtherHeadings(app)).toEqual([]);
    // Each keyword is counted once, in a line that is read whole.
    const movement = () =>
      app.page.$eval('[aria-label="Keyword movement"]', (card) => {
        const detail = card.lastElementChild!;
        return { text: card.textContent, cut: detail.scrollHeight > detail.clientHeight + 1 };
      });
    await expect
      .poll(movement)
      .toEqual({ text: "Keyword movement1 up · 0 down0 unchanged · 1 with one scan", cut: false });

    await user.click("Runs");
    for (const day of await app.page.$$('li > button[aria-expanded="false"]')) await day.click();
    await user.sees("Not found");
    // Each scan's rank ends where the day's average does, its change is centred under the day's counts of
    // keywords up and down, and its source ends where the day's cost does.
    const misplacedFigures = await app.page.$$eval("li", (days) =>
      days.flatMap((day) => {
        const [header, ...entries] = [...day.children];
        // The figures at the right of a line: their cells, and the extent of what each cell shows.
        const figures = (line: Element) =>
          [...line.lastElementChild!.children].map((cell) => {
            const contents = document.createRange();
            contents.selectNodeContents(cell);
            return { cell: cell.getBoundingClientRect(), shown: contents.getBoundingClientRect() };
          });
        const [average, up, down, cost] = figures(header!);
        return entries.flatMap((entry) => {
          const [rank, change, source] = figures(entry);
          const offsets = {
            rank: rank!.shown.right - average!.shown.right,
            change: change!.shown.left + change!.shown.right - (up!.cell.left + down!.cell.right),
            source: source!.shown.right - cost!.shown.right,
          };
          return Object.entries(offsets)
            .filter(([, offset]) => Math.abs(offset) > 1)
            .map(([name, offset]) => `${entry.textContent}: ${name} is ${offset.toFixed(1)}px off`);
        });
      }),
    );
    expect(misplacedFigures).toEqual([]);
    expect(app.consoleErrors).toEqual([]);
  },
);

/**
 * Runs in the page: what of the page's header takes more than one line, is cut though the header has room for
 * it or without its whole text on hover, or is pushed out or covered.
 */
function headerFaults(): string[] {
  const header = document.querySelector("header")!;
  const left = header.firstElementChild!.getBoundingClientRect();
  const lines = [...header.querySelectorAll<HTMLElement>("h1, a span, p > span")];
  const faults = lines.flatMap((line) => {
    const found: string[] = [];
    if (line.getBoundingClientRect().height > 1.5 * parseFloat(getComputedStyle(line).lineHeight))
      found.push(`"${line.textContent}" takes more than one line`);
    if (line.scrollWidth > line.clientWidth) {
      if (line.getAttribute("title") !== line.textContent) found.push(`"${line.textContent}" is cut`);
      if (line.getBoundingClientRect().right < left.right - 1)
        found.push(`"${line.textContent}" is cut short of the room that it has`);
    }
    return found;
  });
  const meet = (a: DOMRect, b: DOMRect) =>
    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  const parts = [...header.querySelectorAll("a, button, h1, p")];
  for (const [index, part] of parts.entries()) {
    const box = part.getBoundingClientRect();
    if (box.left < 0 || box.right > innerWidth) faults.push(`"${part.textContent}" is pushed out`);
    for (const other of parts.slice(index + 1)) {
      if (!part.contains(other) && meet(box, other.getBoundingClientRect()))
        faults.push(`"${part.textContent}" meets "${other.textContent}"`);
    }
  }
  return faults;
}

test("at the largest interface scale a project's pages keep their headers to one line and their figures in sight", async () => {
  const { app } = await startAppWithMaps({ window: [1280, 720] });
  const address =
    "Shop 3, Lakeside Joondalup Shopping City, 420 Joondalup Drive, Joondalup WA 6027, Australia";
  const project = await createProject(app, { name: "Joondalup Plumbing & Gas", address });
  const scan = await runScan(app, project);
  await runScan(app, project);
  // Without an address, the line under the title is shorter than the back link above it.
  const prospect = await createProject(app, {
    name: "Northbridge Family Dental Studio",
    kind: "prospect",
    address: null,
  });
  const prospectScan = await runScan(app, prospect);
  const user = await reopen(app, project);
  await user.press("Control+=", "Control+=");
  await expect.poll(() => app.page.evaluate(() => innerWidth)).toBe(1024);

  const addressed = `${business.name} · ${address}`;
  for (const [page, path, shown, line] of [
    ["project", `/project/${project.id}`, "Scan History", addressed],
    // The number of points stays in the row above the map.
    ["scan", `/project/${project.id}/scan/${scan.id}`, "9 points", addressed],
    ["prospect's scan", `/project/${prospect.id}/scan/${prospectScan.id}`, "9 points", business.name],
  ] as const) {
    await app.goto(path);
    await user.sees(shown);
    // The address is cut to keep the map's room, and read whole on hover.
    await expect
      .poll(() => app.page.$eval("header p > span", (line) => line.getAttribute("title")))
      .toBe(line);
    expect(await app.page.evaluate(headerFaults), page).toEqual([]);
  }

  // The history's expanded scans fit its card, with nothing to scroll sideways to.
  await app.goto(`/project/${project.id}`);
  await user.click("Show scans for plumber");
  await user.sees(/Scanned Map rank/i);
  const sideways = () =>
    app.page.$eval("table", (table) => table.parentElement!.scrollWidth - table.parentElement!.clientWidth);
  expect(await sideways()).toBe(0);

  // A prospect's card shows its name whole.
  await app.goto("/");
  await user.click("Prospects");
  const cut = () =>
    app.page.$$eval("h2, h2 > a", (headings) =>
      headings
        .filter(
          ({ scrollWidth, clientWidth, scrollHeight, clientHeight }) =>
            scrollWidth > clientWidth || scrollHeight > clientHeight,
        )
        .map((heading) => heading.textContent),
    );
  await user.sees(prospect.name);
  expect(await cut()).toEqual([]);
  expect(app.consoleErrors).toEqual([]);
});

test("a project's card shows the ranks of its newest scan that is left, and an undone deletion keeps them", async () => {
  const { app, service } = await startAppWithDataforseo();
  const project = await createProject(app);
  for (const rank of [9, 4]) {
    service.listings = () => listingsWithRank(rank);
    await runScan(app, project, "plumber");
  }
  const user = new User(app.page);
  await app.goto("/");
  // The figures and the project's ranks are read apart, so the one may be drawn a moment before the other.
  const thumbnail = async (footer: string, ranks: string[]) => {
    await user.click("Projects");
    await user.sees(footer);
    const drawn = () =>
      app.page.$$eval('[aria-label="Ranks of the latest scan"] title', (titles) =>
        titles.map((title) => title.textContent),
      );
    await expect.poll(drawn).toEqual(ranks);
  };
  // The newest scan comes first; the dashboard remembers that its keyword is open.
  const deleteNewest = async () => {
    await user.click(project.name, "Delete scan");
    await user.sees("Scan deleted");
  };

  await user.click(project.name, "Show scans for plumber", "Projects");
  await deleteNewest();
  await user.click("Undo");
  await user.sees("plumber 2 scans");
  await thumbnail("Avg rank 4.0", Array(9).fill("Rank 4"));
  await deleteNewest();
  await thumbnail("Avg rank 9.0", Array(9).fill("Rank 9"));
  await deleteNewest();
  await thumbnail("Not scanned yet", []);
  expect(app.consoleErrors).toEqual([]);
});

/** How many layers the page is composited from, once it has drawn its latest change. */
async function compositedLayers(app: App): Promise<number> {
  const session = await app.page.createCDPSession();
  const layers = new Promise<number>((resolve) =>
    session.on("LayerTree.layerTreeDidChange", ({ layers }) => layers && resolve(layers.length)),
  );
  await session.send("LayerTree.enable");
  const count = await layers;
  await session.detach();
  return count;
}

test("a scanning project's pulsing dot puts no other card on a layer of its own", async () => {
  const { app, service } = await startAppWithDataforseo();
  const project = await createProject(app, { name: "Agency 00" });
  app.home.sql(`
    INSERT INTO projects
    SELECT printf('%s-%02d', id, value), printf('Agency %02d', value), business_name, address, latitude, longitude,
           keywords, grid_size, grid_spacing_meters, grid_shape, last_scan_ranks, kind, created_at, updated_at
    FROM projects, generate_series(1, 29)`);
  const user = new User(app.page);
  await app.goto("/");
  await user.sees("Agency 29");
  await app.page.waitForFunction(() =>
    document.getAnimations().every((each) => each.playState !== "running"),
  );
  const atRest = await compositedLayers(app);

  service.searchMilliseconds = 60_000;
  const scanning = startScan(app, project);
  await user.sees("SCANNING");
  // Each running animation may take a layer of its own, the cards around them none.
  const running = await app.page.evaluate(
    () => document.getAnimations().filter((each) => each.playState === "running").length,
  );
  expect(await compositedLayers(app)).toBeLessThanOrEqual(atRest + running);
  await app.invoke("cancel_scan", { scanId: await scanning });
});
