import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { createServer, type IncomingHttpHeaders } from "node:http";
import { join } from "node:path";
import { PNG } from "pngjs";
import { expect, onTestFinished, test } from "vitest";

import { connectAssistant, type Assistant } from "./support/assistant";
import { createHome } from "./support/home";
import { MapSite, signedOutPlacePage } from "./support/maps";
import { business, listingsWithRank, type Listing, type Search } from "./support/market";
import { startAppWithMaps } from "./support/pictures";
import { changeSettings, createProject } from "./support/scans";
import { closeServer, listen, portOf } from "./support/servers";
import { publicAddress, startWebsite, withSystemFiles, type WebAnswer } from "./support/website";

const fixture = (name: string) => readFileSync(new URL(`../fixtures/${name}`, import.meta.url), "utf8");

/** The words of a printed document, on one line. */
const printed = (pdf: string) =>
  execFileSync("pdftotext", [pdf, "-"], { encoding: "utf8" }).replace(/\s+/g, " ");

/** A business to make a report on: its listing, its place page, what its website answers, and the scan. */
interface Prospect {
  own: Listing & { name: string; placeId: string; website: string; address: string };
  /** The name as it was typed for the project, when the map lists it otherwise. */
  typedName?: string;
  keyword: string;
  /** Its rank at every spot of the scan, or at each spot. */
  rank: number | ((search: Search) => number | null);
  gridSize?: number;
  placePage: string;
  /** Its website, or a port of the public address that nothing listens on. */
  website: ((path: string, headers: IncomingHttpHeaders) => WebAnswer) | "refused";
  project?: string;
  imperial?: boolean;
  deleteScan?: boolean;
  /** Rendered before any contact is set. */
  withoutContact?: boolean;
  /** The basemap cannot be reached, so that no map picture is saved. */
  withoutBasemap?: boolean;
  /** What the assistant does once the report is collected, before it is printed, with files of `folder`. */
  supply?: (assistant: Assistant, id: string, folder: string) => Promise<void>;
}

/** What the assistant is told of a collected report. */
interface Collected {
  report: { status: string };
  blockers: { section: string; reason: string; detail: string }[];
  needs: { field: string }[];
}

/** A port of the public address that nothing listens on. */
async function closedPort(): Promise<number> {
  const server = createServer();
  await listen(server, publicAddress);
  const port = portOf(server);
  await closeServer(server);
  return port;
}

/** A business at the tracked one's place, with its own name, website, address and category. */
function listingOf(name: string, host: string, address: string, category: string): Prospect["own"] {
  const placeId = `ChIJ${name.replace(/\W/g, "")}`.padEnd(27, "0");
  return {
    ...business,
    name,
    placeId,
    website: `http://${host}/`,
    address: `${address}, Australia`,
    category,
  };
}

/** The place page of the tracked business, told of another one. */
function placePageOf(page: string, replacements: [string, string][]): string {
  return replacements.reduce((text, [from, to]) => text.replaceAll(from, to), page);
}

/** The ranks that a scan finds, each at so many spots, spread over the grid in the order it searches them. */
function ranksAtSpots(spotsAtRank: [number | null, number][]): (search: Search) => number | null {
  const ranks = spotsAtRank.flatMap(([rank, spots]) => Array<number | null>(spots).fill(rank));
  const rankOfSpot = new Map<string, number | null>();
  return ({ latitude, longitude }) => {
    const spot = `${latitude.toFixed(5)},${longitude.toFixed(5)}`;
    if (!rankOfSpot.has(spot)) rankOfSpot.set(spot, ranks[(rankOfSpot.size * 17) % ranks.length] ?? null);
    return rankOfSpot.get(spot) ?? null;
  };
}

interface RenderAnswer {
  overflow: { sheet: number; over_px: number; message: string }[];
  compacted: number[];
}

/** Makes a report on the prospect as an assistant does, and returns the words of its three documents. */
async function reportOn(prospect: Prospect): Promise<{
  full: string;
  sheets: string;
  html: string;
  answer: RenderAnswer;
  state: Collected;
  ranks: (number | null)[];
}> {
  const site = await MapSite.start();
  onTestFinished(() => site.close());
  const { hostname } = new URL(prospect.own.website);
  const port = prospect.website === "refused" ? await closedPort() : await startWebsite(prospect.website);
  site.placePage = prospect.placePage.replaceAll(`http://${hostname}/`, `http://${hostname}:${port}/`);
  const options = withSystemFiles(createHome(), { "/etc/hosts": `${publicAddress} ${hostname}\n` }, [
    "--minimized",
  ]);
  const basemap = prospect.withoutBasemap ? { KORVALUNE_TILES_URL: "http://127.0.0.1:9/gone.pmtiles" } : {};
  const { app, service } = await startAppWithMaps({ ...options, env: { ...site.env, ...basemap } });
  const { rank } = prospect;
  service.listings = (search) =>
    listingsWithRank(typeof rank === "number" ? rank : rank(search), prospect.own);
  if (prospect.imperial) await changeSettings(app, { distance_unit: "imperial" });
  const assistant = await connectAssistant(app);
  const { id: project_id } = await createProject(app, {
    name: prospect.project ?? prospect.own.name,
    business_name: prospect.typedName ?? prospect.own.name,
    address: prospect.own.address,
    keywords: [prospect.keyword],
    grid_size: prospect.gridSize ?? 3,
  });
  const { scan_id } = await assistant.call<{ scan_id: string }>("start_scan", {
    project_id,
    keyword: prospect.keyword,
  });
  await assistant.call("get_scan", { id: scan_id, wait_seconds: 120 });
  const results = await assistant.call<{ rank: number | null }[]>("get_scan_results", {
    id: scan_id,
    top_results: 1,
  });
  const place_id = prospect.own.placeId;
  const { id } = await assistant.call<{ id: string }>("report_create", { scan_id, place_id });
  const state = await assistant.call<Collected>("report_get", { id, wait_seconds: 120 });
  expect(state.report.status).toBe("complete");
  if (!prospect.withoutContact) {
    await assistant.call("report_set_config", {
      contact: { name: "Harbour Agency", url: "https://agency.example/" },
    });
  }
  if (prospect.deleteScan) await assistant.call("delete_scan", { id: scan_id });
  await prospect.supply?.(assistant, id, app.home.downloads);

  let answer: RenderAnswer = { overflow: [], compacted: [] };
  const render = async (format: string, mode: string) => {
    const path = join(app.home.downloads, `${mode}.${format}`);
    answer = await assistant.call<RenderAnswer>("report_render", { id, format, mode, path });
    return path;
  };
  const full = printed(await render("pdf", "full"));
  const sheets = printed(await render("pdf", "leave_behind"));
  const sheetsAnswer = answer;
  const html = readFileSync(await render("html", "full"), "utf8");
  return { full, sheets, html, answer: sheetsAnswer, state, ranks: results.map(({ rank }) => rank) };
}

test("a café seen signed out, with a one-page site, that leads its competitor", async () => {
  const cafe = listingOf("Little Gull Café", "littlegull.example", "1 Marine Pde, Cottesloe WA 6011", "Café");
  const home = fixture("websites/cafe.html");
  const { full, sheets } = await reportOn({
    own: cafe,
    keyword: "cafe",
    rank: 1,
    placePage: placePageOf(signedOutPlacePage, [
      ["Perth Plumbing", cafe.name],
      ["perthplumbing.example", "littlegull.example"],
      ["12 Herdsman Pde, Wembley WA 6014", "1 Marine Pde, Cottesloe WA 6011"],
      ["(08) 9387 0000", "(08) 9384 1122"],
      ["tel:0893870000", "tel:0893841122"],
      [">Plumber<", ">Café<"],
    ]),
    website: (path) => (path === "/" ? { status: 200, body: home } : { status: 404 }),
  });
  // The site shows the phone and no address: nothing on it contradicts the profile.
  expect(full).toContain("The profile's address is not on the page.");
  expect(full).toContain("Put the address from your Google Business Profile on your website");
  expect(full).not.toMatch(/inconsistent|Profile is (not )?claimed|No analytics/);
  expect(full).toContain("Analytics is installed.");
  expect(sheets).toContain("You lead your strongest competitor on these figures");
});

test("a café typed with an ampersand and without its accent, which the map lists with both, third", async () => {
  const cafe = listingOf(
    "Gull and Anchor Café",
    "gullandanchor.example",
    "1 Marine Pde, Cottesloe WA 6011",
    "Café",
  );
  const { full, sheets, state, ranks } = await reportOn({
    own: cafe,
    typedName: "Gull & Anchor Cafe",
    keyword: "cafe",
    rank: 3,
    // The page's address ends at no place, so only its heading tells whose page it is.
    placePage: placePageOf(signedOutPlacePage, [
      ["Perth Plumbing", cafe.name],
      ["perthplumbing.example", "gullandanchor.example"],
      ["12 Herdsman Pde, Wembley WA 6014", "1 Marine Pde, Cottesloe WA 6011"],
      [">Plumber<", ">Café<"],
    ]),
    website: (path) =>
      path === "/"
        ? { status: 200, body: fixture("websites/cafe.html").replaceAll("Little Gull Café", cafe.name) }
        : { status: 404 },
  });
  // The scan finds it where the map lists it, and the report takes the place page for its profile.
  expect(ranks).toEqual(Array(9).fill(3));
  expect(state.blockers.map(({ reason }) => reason)).not.toContain("other_business");
  for (const said of [full, sheets]) {
    expect(said).not.toMatch(/never yours|not found|not at all|another business/i);
    expect(said).toContain(
      "When people search cafe in Cottesloe WA 6011, your name is one of the first they see.",
    );
  }
  expect(full).toContain(
    'This review is a snapshot of how Gull and Anchor Café shows up when people nearby search for "cafe" on Google Maps, and how its Google profile and website back that up.',
  );
});

test("a dentist behind its competitor, on a slow site with retired analytics and a catch-all page", async () => {
  const dentist = listingOf(
    "Cottesloe Family Dental",
    "cottesloedental.example",
    "4 Napoleon St, Cottesloe WA 6011",
    "Dentist",
  );
  const home = fixture("websites/dentist.html");
  const { full, sheets } = await reportOn({
    own: dentist,
    keyword: "dentist",
    rank: 6,
    // A full week of hours, no owner's answer, and an offer to claim the business.
    placePage: placePageOf(fixture("maps/place.html"), [
      ["Perth Plumbing", dentist.name],
      ["perthplumbing.example", "cottesloedental.example"],
      ['"Plumber"', '"Dentist"'],
      ["12 Hay St, Perth WA 6000", "4 Napoleon St, Cottesloe WA 6011"],
      ["(08) 9000 0000", "(08) 9385 2200"],
      ["tel:0890000000", "tel:0893852200"],
      ["Family plumbers & gas\\u00a0fitters since 1987.", "Gentle family dentistry since 1994."],
      ['"Quick & tidy.", true', '"Quick & tidy.", false'],
      [
        "        about,\n",
        '        about,\n        element("button", { "aria-label": "Claim this business" }, "Claim this business"),\n',
      ],
    ]),
    // Only the home page is slow; every other path, /llms.txt too, answers with it.
    website: (path) =>
      path === "/robots.txt"
        ? { status: 404 }
        : { status: 200, body: home, delay_ms: path === "/" ? 2500 : 0 },
  });
  for (const said of [full, sheets]) {
    // It comes up sixth everywhere: people do see it, after others.
    expect(said).not.toContain("never yours");
    expect(said).toContain(
      "People looking for a Dentist in Cottesloe WA 6011 see at least three names before yours.",
    );
  }
  for (const sentence of [
    "Profile is not claimed.",
    "Opening hours set for 7 days.",
    "Only Universal Analytics is installed, which stopped collecting data in July 2023.",
    "Open Graph image tag is missing.",
    "LocalBusiness structured data present.",
    "No llms.txt file found.",
    "No robots.txt, so AI crawlers are allowed by default.",
  ])
    expect(full).toContain(sentence);
  // Behind on the map, ahead on rating and reviews: the competitor ranks above it, and leads on nothing else.
  expect(sheets).toContain("You vs the top-ranked business");
});

test("a plumber whose website refuses every connection, in miles, printed after its scan is deleted", async () => {
  const project = "Q3 outreach batch B";
  const { full, sheets, html } = await reportOn({
    own: { ...business, website: "http://perthplumbing.example/" },
    keyword: "plumber",
    rank: 3,
    placePage: fixture("maps/place.html"),
    website: "refused",
    project,
    imperial: true,
    deleteScan: true,
  });
  expect(html).not.toContain(project);
  for (const said of [full, sheets]) {
    expect(said).not.toContain(project);
    expect(said).not.toMatch(/\d m apart|\bkm\b|could not run|where the calls are going|urgent attention/);
  }
  expect(full).toContain("Not reviewed in this scan: we could not reach the website.");
  expect(sheets).toContain("each about 0.3 miles apart");
  expect(sheets).toContain("so this is a partial picture.");
  expect(sheets).toContain("Nothing failed in the areas we could check.");
  // With nothing to fix, neither document offers a fix or a plan that starts from one.
  expect(sheets).toContain("Questions about this review?");
  for (const said of [full, sheets]) {
    expect(said).not.toMatch(/Want this fixed\?|starting with the first fix|after the changes/);
    expect(said).toContain("A check of the areas this review could not measure, so nothing is missed.");
  }
  // Third everywhere, behind a competitor that is first, level in the top three, and worse rated and reviewed.
  expect(sheets).toContain("You vs the top-ranked business");
  expect(sheets).not.toContain("current leader");
});

test("a dentist found from 5th to 12th, at every spot of one grid and at two thirds of another", async () => {
  const dentist = listingOf(
    "Swanbourne Dental",
    "swanbournedental.example",
    "2 Claremont Cres, Swanbourne WA 6010",
    "Dentist",
  );
  const placePage = placePageOf(fixture("maps/place.html"), [
    ["Perth Plumbing", dentist.name],
    ["perthplumbing.example", "swanbournedental.example"],
    ['"Plumber"', '"Dentist"'],
    ["12 Hay St, Perth WA 6000", "2 Claremont Cres, Swanbourne WA 6010"],
  ]);
  const home = fixture("websites/dentist.html");
  const website = (path: string): WebAnswer => (path === "/" ? { status: 200, body: home } : { status: 404 });
  // 8th at only 8 of the 49 spots, and about 8th on average.
  const everywhere = await reportOn({
    own: dentist,
    keyword: "dentist",
    rank: ranksAtSpots([
      [5, 6],
      [6, 6],
      [7, 6],
      [8, 8],
      [9, 6],
      [10, 6],
      [11, 6],
      [12, 5],
    ]),
    gridSize: 7,
    placePage,
    website,
  });
  expect(everywhere.full).toContain("You come up about 8th on average. The good news:");
  for (const said of [everywhere.full, everywhere.sheets]) {
    expect(said).not.toMatch(/not at all|8th in most spots/);
    // A fix is printed whole, and never cut.
    expect(said).not.toContain("…");
  }
  expect(everywhere.sheets).toContain("You: about 8th on average Wembley Plumbing & Gas:");
  // First everywhere, and so in the top three; rated and reviewed less.
  expect(everywhere.sheets).toContain("You vs the top-ranked business");
  const [, fixes] = /THE FIRST 3 OF (\d+) FIXES/.exec(everywhere.sheets) ?? [];
  expect(Number(fixes)).toBeGreaterThan(3);
  // The full report prints each of them, a warning's fix too.
  expect(everywhere.full.match(/ FIX /g)).toHaveLength(Number(fixes));
  expect(everywhere.answer.overflow.map(({ message }) => message)).toEqual(
    Array.from({ length: Number(fixes) - 3 }, (_, index) =>
      expect.stringMatching(`^Sheet 3 leaves out fix ${index + 4} of the checks with a fix \\("[^"]+"\\)`),
    ),
  );

  // Missing from 8 of 25 spots.
  const mostly = await reportOn({
    own: dentist,
    keyword: "dentist",
    rank: ranksAtSpots([
      [5, 2],
      [6, 2],
      [7, 2],
      [8, 3],
      [9, 2],
      [10, 2],
      [11, 2],
      [12, 2],
      [null, 8],
    ]),
    gridSize: 5,
    placePage,
    website,
  });
  expect(mostly.full).toContain("You come up about 8th on average, and not at all in 8 of 25 spots.");
  expect(mostly.sheets).toContain("You: about 8th on average, found at 17 of 25 spots");
});

test("a plumber whose place id opens its other branch's page, printed with no contact and no map picture", async () => {
  const own = listingOf(
    "Perth Plumbing Wembley",
    "wembley.example",
    "12 Herdsman Pde, Wembley WA 6014",
    "Plumber",
  );
  const { full, sheets, state } = await reportOn({
    own,
    keyword: "plumber",
    rank: 2,
    placePage: fixture("maps/place-other-branch.html"),
    website: "refused",
    withoutContact: true,
    withoutBasemap: true,
  });
  expect(state.blockers).toContainEqual(
    expect.objectContaining({ section: "google_profile", reason: "other_business" }),
  );
  const [why] = state.blockers.filter(({ reason }) => reason === "other_business");
  expect(why!.detail).toMatch(/“Perth Plumbing Osborne Park” .*, not “Perth Plumbing Wembley”/);
  expect(state.needs.map(({ field }) => field).slice(-2)).toEqual(["contact", "grid"]);
  for (const said of [full, sheets]) {
    // Nothing of the other branch's profile is printed as the prospect's.
    expect(said).not.toMatch(/9444 0000|osbornepark|Perth Plumbing Osborne Park|7 Main St/);
    expect(said).not.toContain("Want this fixed?");
  }
  expect(full).toContain("Not reviewed in this scan: the map's place page showed another business.");
  // The map was measured, and only its picture is missing.
  expect(sheets).toContain("The map picture is missing from this report, so there is no map to show;");
  expect(sheets).toMatch(/the ranking figures below come straight from the scan\. You: .* Appears in \d+ of/);
  expect(sheets).not.toContain("Map visibility was not assessed");
  expect(sheets).toMatch(/We checked \d+ spots/);
});

test("a bakery abroad, behind a French consent wall and a firewall, given a broken screenshot first", async () => {
  const bakery = listingOf("Chez Léa", "chezlea.example", "8 Rue des Lilas, 69003 Lyon", "Boulangerie");
  // A firewall that turns away requests that do not say what sent them, and headless browsers.
  const firewall = (path: string, headers: IncomingHttpHeaders): WebAnswer => {
    const agent = headers["user-agent"] ?? "";
    if (agent === "" || agent.includes("Chrome")) return { status: 403, body: "<h1>403 Forbidden</h1>" };
    return path === "/" ? { status: 200, body: fixture("websites/cafe.html") } : { status: 404 };
  };
  const noise = new PNG({ width: 50, height: 50 });
  noise.data = Buffer.from(noise.data.map((_, index) => (index * 7919) % 251));
  const picture = PNG.sync.write(noise);
  const { full, sheets, state } = await reportOn({
    own: bakery,
    keyword: "boulangerie",
    rank: 2,
    placePage: fixture("maps/place-abroad.html").replace('lang="en"', 'lang="fr"'),
    website: firewall,
    supply: async (assistant, id, folder) => {
      const [broken, sound] = [join(folder, "cut.png"), join(folder, "desktop.png")];
      writeFileSync(broken, picture.subarray(0, 100));
      writeFileSync(sound, picture);
      const method = "Took the screenshot in my own browser";
      await expect(assistant.call("report_set_assets", { id, desktop: broken, method })).rejects.toThrow(
        `desktop: ${broken} is not a decodable PNG or JPEG image: `,
      );
      expect(await assistant.call("report_set_assets", { id, desktop: sound, method })).toMatchObject({
        filled: ["desktop"],
      });
    },
  });
  // Only the speed test was turned away; the website's four areas were read with the program's name.
  expect(state.blockers.map(({ section }) => section)).toEqual(["website_speed"]);
  // The profile, its About tab and the website that it names are read past the wall, in French.
  for (const figure of [
    "Rating 4.6 Reviews 1,234",
    "Opening hours set for 7 days.",
    "Description present (36 chars).",
    "Page title Little Gull Café",
  ])
    expect(full).toContain(figure);
  expect(full).toMatch(/Website http:\/\/chezlea\.example:\d+\//);
  expect(full).toContain("The image for this area was supplied manually for this report");
  expect(full).not.toMatch(
    /blocked our automated check|could not reach the website|Not reviewed in this scan:/,
  );
  expect(sheets).toContain("Rating 4.6 3.8 Reviews 1,234 9");
});

test("a clinic with a small Bengali page that names its business with a type of its own", async () => {
  const clinic = listingOf(
    "Dhaka Dental Care",
    "dhakadental.example",
    "4 Napoleon St, Cottesloe WA 6011",
    "Dentist",
  );
  const home = fixture("websites/bengali-clinic.html");
  const { full, sheets } = await reportOn({
    own: clinic,
    keyword: "dentist",
    rank: 2,
    placePage: placePageOf(fixture("maps/place.html"), [
      ["Perth Plumbing", clinic.name],
      ["perthplumbing.example", "dhakadental.example"],
      ['"Plumber"', '"Dentist"'],
      ["12 Hay St, Perth WA 6000", "4 Napoleon St, Cottesloe WA 6011"],
    ]),
    website: (path) => (path === "/" ? { status: 200, body: home } : { status: 404 }),
  });
  // Its own words print as text, in a font that has their script.
  expect(full).toContain("ঢাকা দন্ত চিকিৎসা");
  expect(full).toContain("The structured data names the type “DentalClinic”, which is not a schema.org type");
  expect(full).toContain("(the nearest is “Dentist”)");
  expect(full).not.toContain("No LocalBusiness structured data found.");
  expect(full).toMatch(/Page transfers \d+(\.\d)? kB\./);
  for (const said of [full, sheets]) expect(said).not.toMatch(/\d bytes/);
});
