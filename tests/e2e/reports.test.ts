import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { PNG } from "pngjs";
import { join } from "node:path";
import { expect, onTestFinished, test } from "vitest";

import { connectAssistant, type Assistant } from "./support/assistant";
import { chromeLeftovers, chromeProcesses, killChrome } from "./support/chrome";
import type { Dataforseo } from "./support/dataforseo";
import { createHome } from "./support/home";
import { MapSite, signedOutPlacePage } from "./support/maps";
import type { CreateProjectInput } from "../../ui/api/records";
import { business, competitors, listingsWithRank } from "./support/market";
import { Picture, startAppWithMaps } from "./support/pictures";
import { createProject } from "./support/scans";
import { basemapColors } from "./support/tile-server";
import { waitFor } from "./support/wait";
import { publicAddress, startWebsite, withSystemFiles } from "./support/website";

interface ReportState {
  report: { id: string; status: string; error: string | null; overall_score: number };
  sections: Record<string, Record<string, unknown>>;
  editable?: { section: string; open_fields: string[] }[];
  blockers: { section: string; reason: string }[];
  needs: { field: string }[];
  website_capture: string;
}

const copy = {
  headline: "Found near the shop, missed across town",
  summary: "Customers a few streets away see three other plumbers first. The fixes below are quick ones.",
  highlights: JSON.stringify(["The site is not served over HTTPS", "No analytics", "No meta description"]),
  design_critique: "The call button is clear, but nothing on the first screen says where you work.",
  fix_plan: JSON.stringify(
    ["HTTPS", "analytics", "description"].map((what) => ({
      gap: `No ${what}`,
      fix: `Add ${what}`,
      effect: "More calls",
    })),
  ),
  close_pitch: JSON.stringify({
    cta: "Let us put you on the map",
    steps: ["Call us", "Agree a plan", "Rescan"],
  }),
  outreach_email: "I looked at how you show up on the map.",
  outreach_dm: "Want to see your map?",
  outreach_walk_in: "This is where people find you.",
};

/** The hidden program, an assistant, and a scan of the tracked business, whose website is up. */
async function scanAsAssistant(project: Partial<CreateProjectInput> = {}, listings?: Dataforseo["listings"]) {
  const site = await MapSite.start();
  onTestFinished(() => site.close());
  const { hostname } = new URL(business.website);
  site.placePage = site.placePage.replace(
    `http://${hostname}/`,
    `http://${hostname}:${await startWebsite()}/`,
  );

  const options = withSystemFiles(createHome(), { "/etc/hosts": `${publicAddress} ${hostname}\n` }, [
    "--minimized",
  ]);
  const { app, service } = await startAppWithMaps({ ...options, env: site.env });
  if (listings) service.listings = listings;
  const assistant = await connectAssistant(app);
  const { id: project_id } = await createProject(app, project);
  const { scan_id } = await assistant.call<{ scan_id: string }>("start_scan", {
    project_id,
    keyword: "plumber",
  });
  await assistant.call("get_scan", { id: scan_id, wait_seconds: 120 });
  return { app, site, assistant, project_id, scan_id };
}

async function collected(assistant: Assistant, creation: Promise<unknown>): Promise<ReportState> {
  const { id } = (await creation) as { id: string };
  const state = await assistant.call<ReportState>("report_get", { id, wait_seconds: 120 });
  expect(state.report).toMatchObject({ status: "complete", error: null });
  return state;
}

const run = (program: string, ...args: string[]) =>
  execFileSync(program, args, { encoding: "utf8", stdio: "pipe" });

test("an assistant takes a prospect from a scan to a printed leave-behind", async () => {
  const { app, assistant, scan_id } = await scanAsAssistant();
  const state = await collected(
    assistant,
    assistant.call("report_create", { scan_id, place_id: business.placeId }),
  );
  const { id } = state.report;
  expect(state).toMatchObject({ blockers: [], website_capture: "ok" });
  expect(state.sections).toMatchObject({
    google_profile: { source: "scan data + Google Maps panel" },
    content_seo: { title: "Perth Plumbing: blocked drains and hot water" },
    map_visibility: { grid_size: 3, total_points: 9 },
  });

  const assets = await assistant.call<{ name: string; path: string }[]>("report_get_assets", { id });
  expect(assets).toHaveLength(4);
  const grid = new Picture(assets[0]!.path);
  expect(grid.markers()).toHaveLength(9);
  expect(grid.share(basemapColors.dark.water)).toBeGreaterThan(0.05);

  const method = "Looked the records up by hand";
  const data = { id, section: "trust_security", payload: { spf: true, dmarc: false }, method };
  expect(await assistant.call("report_set_data", data)).toMatchObject({ filled: ["dmarc", "spf"] });
  // No contact is set yet, so the leave-behind would have nobody to answer to.
  expect(state.needs.map(({ field }) => field)).toEqual([...Object.keys(copy), "contact"]);
  for (const [section, text] of Object.entries(copy))
    await assistant.call("report_set_section", { id, section, text });
  expect(await assistant.call("report_run_market", { id })).toMatchObject({ monthly_searches: 1900 });
  await assistant.call("report_set_config", {
    contact: { name: "Harbour Agency", url: "https://agency.example/" },
  });
  expect((await assistant.call<ReportState>("report_get", { id })).needs).toEqual([]);

  const html = join(app.home.downloads, "full.html");
  expect(await assistant.call("report_render", { id, format: "html", path: html })).toMatchObject({
    pages: null,
  });
  expect(readFileSync(html, "utf8")).toContain(copy.design_critique);
  expect(readFileSync(html, "utf8")).not.toMatch(/(src=|<link[^>]*href=|url\()["']?(https?:)?\/\//);

  const pdf = join(app.home.downloads, "leave-behind.pdf");
  const printed = await assistant.call("report_render", {
    id,
    format: "pdf",
    mode: "leave_behind",
    path: pdf,
  });
  expect(printed).toMatchObject({ pages: 4, overflow: [], overflow_checked: true });
  expect(run("pdfinfo", pdf)).toMatch(/Pages: +4\n.*612 x 792/s);
  const text = run("pdftotext", pdf, "-").replace(/\s+/g, " ");
  expect(text).toContain(copy.headline);
  expect(text).not.toContain(copy.outreach_dm);
  expect(run("pdfimages", "-list", pdf)).toMatch(/image +1200 +900/);
  run("pdftoppm", "-f", "4", "-r", "150", "-png", "-singlefile", pdf, join(app.home.path, "last"));
  expect(run("zbarimg", "--raw", join(app.home.path, "last.png")).trim()).toBe("https://agency.example/");
  expect(chromeLeftovers(app.home)).toEqual([]);
  expect(app.consoleErrors).toEqual([]);
});

test("a prospect seen signed out gets a report that says only what its place page shows", async () => {
  const { app, site, assistant, scan_id } = await scanAsAssistant();
  const website = /http:\/\/perthplumbing\.example:\d+\//.exec(site.placePage)![0];
  site.placePage = signedOutPlacePage.replace("http://perthplumbing.example/", website);
  const state = await collected(
    assistant,
    assistant.call("report_create", { scan_id, place_id: business.placeId }),
  );
  const { id } = state.report;
  // The page's own rating wins over the scan's 4.7; the scan's review count is all there is.
  expect(state.sections.google_profile).toMatchObject({
    claimed: null,
    rating: 4.6,
    review_count: business.reviews,
    categories: null,
    primary_category: business.category,
    hours: null,
    hours_shown: true,
    review_sample: [],
  });
  const open = state.editable?.find(({ section }) => section === "google_profile")?.open_fields;
  expect(open).toEqual(expect.arrayContaining(["claimed", "categories", "hours", "description"]));

  const html = join(app.home.downloads, "signed-out.html");
  await assistant.call("report_render", { id, format: "html", path: html });
  const full = readFileSync(html, "utf8");
  const pdf = join(app.home.downloads, "signed-out.pdf");
  await assistant.call("report_render", { id, format: "pdf", mode: "leave_behind", path: pdf });
  const printed = run("pdftotext", pdf, "-").replace(/\s+/g, " ");
  for (const said of [full, printed]) {
    expect(said).not.toMatch(/claimed and verified|not claimed|1 categor|for 1 day|good shape/i);
  }
  expect(full).toContain("Opening hours are set.");
  expect(full).toMatch(/<th scope="row">Opening hours<\/th><td[^>]*>Set<\/td>/);
  // The site is served without HTTPS, a critical failure: the score copy does not call that strong.
  expect(full).toContain("It works, but it is quietly losing you customers.");
});

test("a prospect whose website is dead gets blockers, a supplied picture, a follow-up and a deletion", async () => {
  const { app, site, assistant, scan_id } = await scanAsAssistant();
  // The competitor's own place page, which names a website that is gone.
  site.placePage = site.placePage
    .replace(/http:\/\/[^"]*\.example:\d+\//, "http://gone.example/")
    .replaceAll(business.name, competitors[0]!.name);
  const place_id = competitors[0]!.placeId;
  const first = await collected(assistant, assistant.call("report_create", { scan_id, place_id }));
  const { id } = first.report;
  expect(first.blockers).toHaveLength(5);
  expect(first.website_capture).toBe("blocked");

  const picture = await assistant.call<{ path: string; tiles: string }>("export_scan_image", {
    scan_id,
    place_id,
  });
  expect([picture.tiles, new Picture(picture.path).size]).toEqual(["ok", [2400, 1800]]);
  await assistant.call("report_set_assets", { id, desktop: picture.path, method: "Exported it myself" });
  expect(await assistant.call("report_get", { id })).toMatchObject({ website_capture: "ok" });

  const second = await collected(
    assistant,
    assistant.call("report_create", { scan_id, place_id, force_new: true }),
  );
  expect(await assistant.call("report_compare", { id: second.report.id, other_id: id })).toMatchObject({
    before: { report_id: id, overall_score: first.report.overall_score },
  });
  await assistant.call("report_delete", { id });
  expect(readdirSync(join(app.home.dataDir, "reports"))).toEqual([second.report.id]);
});

test("a client audit outlives its Chrome, and is never rendered", async () => {
  const { app, assistant, project_id } = await scanAsAssistant();
  const audit = collected(assistant, assistant.call("client_audit_create", { project_id }));
  const progress = await app.listen<{ stage: string }>("report-progress");
  await waitFor("the speed test", async () =>
    (await progress()).some(({ stage }) => stage === "performance"),
  );
  expect(chromeProcesses(app.home)).not.toEqual([]);
  killChrome(app.home);

  const { report, blockers, sections, needs } = await audit;
  expect(blockers).toMatchObject([{ section: "website_speed" }]);
  expect(sections.website_speed?.source).toContain("HTTP-level check");
  expect(needs).toEqual([]);
  expect(chromeLeftovers(app.home)).toEqual([]);

  const path = join(app.home.downloads, "audit.html");
  const rendering = assistant.call("report_render", { id: report.id, format: "html", path });
  await expect(rendering).rejects.toThrow("refused: This is a client audit");
  expect(existsSync(path)).toBe(false);
});

/** Of every marker on a printed page, the height of its rank's digits, in points. */
function digitHeights(page: string, dpi: number): number[] {
  const { width, height, data } = PNG.sync.read(readFileSync(page));
  const at = (x: number, y: number) => [...data.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)];
  // The green of a first place, as the printer's colours give it back.
  const isGreen = ([r, g, b]: number[]) => r! < 80 && g! > 160 && b! < 130 && g! - r! > 100;
  const seen = new Uint8Array(width * height);
  const heights: number[] = [];
  for (let start = 0; start < width * height; start++) {
    if (seen[start] || !isGreen(at(start % width, Math.floor(start / width)))) continue;
    let [left, right, top, bottom, size] = [width, 0, height, 0, 0];
    for (const queue = [start]; queue.length > 0; size++) {
      const pixel = queue.pop()!;
      const [x, y] = [pixel % width, Math.floor(pixel / width)];
      [left, right, top, bottom] = [
        Math.min(left, x),
        Math.max(right, x),
        Math.min(top, y),
        Math.max(bottom, y),
      ];
      for (const next of [pixel - 1, pixel + 1, pixel - width, pixel + width]) {
        if (next < 0 || next >= width * height || seen[next]) continue;
        if (!isGreen(at(next % width, Math.floor(next / width)))) continue;
        seen[next] = 1;
        queue.push(next);
      }
    }
    // A marker, not a legend's dot or a line of the basemap.
    if (size < 400 || right - left < 20) continue;
    const rows: number[] = [];
    for (let y = top; y <= bottom; y++)
      for (let x = left + 2; x < right - 2; x++) {
        const [r, g, b] = at(x, y);
        if (r! > 235 && g! > 235 && b! > 235) rows.push(y);
      }
    if (rows.length > 0) heights.push(((Math.max(...rows) - Math.min(...rows) + 1) * 72) / dpi);
  }
  return heights;
}

test("a prospect ahead of its competitor reads true in print after its scan is deleted", async () => {
  const project = { name: "Wembley pitches (internal)", grid_size: 7, grid_shape: "circle" as const };
  const { app, assistant, scan_id } = await scanAsAssistant(project, () => listingsWithRank(1));
  const state = await collected(
    assistant,
    assistant.call("report_create", { scan_id, place_id: business.placeId }),
  );
  const { id } = state.report;
  const plan = [1, 2, 3, 4, 5].map((n) => ({ gap: `Gap number ${n}`, fix: "Fix it", effect: "More calls" }));
  await assistant.call("report_set_section", { id, section: "fix_plan", text: JSON.stringify(plan) });
  await assistant.call("report_set_config", {
    contact: { name: "Harbour Agency", url: "https://agency.example/" },
  });
  await assistant.call("delete_scan", { id: scan_id });

  const render = (format: string, mode: string) =>
    assistant.call<{ overflow: { message: string }[]; path: string }>("report_render", {
      id,
      format,
      mode,
      path: join(app.home.downloads, `${mode}.${format}`),
    });
  const [full, sheets] = [await render("pdf", "full"), await render("pdf", "leave_behind")];
  const html = readFileSync((await render("html", "full")).path, "utf8");
  expect(html).not.toContain(project.name);
  expect(sheets.overflow.map(({ message }) => message)).toEqual([
    expect.stringContaining('fix 4 of the fix plan ("Gap number 4")'),
    expect.stringContaining('fix 5 of the fix plan ("Gap number 5")'),
  ]);

  for (const pdf of [full.path, sheets.path]) {
    const text = run("pdftotext", pdf, "-").replace(/\s+/g, " ");
    expect(text).not.toContain(project.name);
    expect(text).not.toContain("current leader");
    expect(text).not.toMatch(/mile|searched {2}on/);
  }
  const text = run("pdftotext", sheets.path, "-").replace(/\s+/g, " ");
  expect(text).toContain("You lead your strongest competitor on these figures");
  expect(text).toContain("a spot about 500 m apart where we searched plumber on Google Maps");

  // Every page with a map on it, at 300 dots per inch: two maps of 39 markers each.
  for (const pdf of [full.path, sheets.path]) {
    const images = run("pdfimages", "-list", pdf).matchAll(/^ +(\d+) +\d+ +image +1200 +900 /gm);
    const heights = [...new Set([...images].map(([, page]) => page!))].flatMap((page) => {
      const picture = join(app.home.path, `page-${page}`);
      run("pdftoppm", "-f", page, "-l", page, "-r", "300", "-png", "-singlefile", pdf, picture);
      return digitHeights(`${picture}.png`, 300);
    });
    expect(heights).toHaveLength(78);
    // A digit is about 0.73 of its type's size: the digits of 7 pt type are 5.1 pt tall.
    expect(Math.min(...heights)).toBeGreaterThanOrEqual(5.1);
  }
});
