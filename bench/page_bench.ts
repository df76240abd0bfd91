import { setTimeout as pause } from "node:timers/promises";
import { expect, test } from "vitest";

import { startApp, type App } from "../tests/e2e/support/app";
import { connectAssistant } from "../tests/e2e/support/assistant";
import { startAppWithMaps } from "../tests/e2e/support/pictures";
import {
  createProject,
  runScan,
  scanEnd,
  startAppWithDataforseo,
  startScan,
} from "../tests/e2e/support/scans";
import { User } from "../tests/e2e/support/user";
import type { Project } from "../ui/api/records";
import { median, reportFigure } from "./support/figures";
import { memoryKib, processorSeconds, settlingSeconds } from "./support/processes";

const allKeywords = ["a", "b", "c", "d", "e"];
const roundCount = 30;
const captureCount = 50;
const warmUpCaptures = 10;
const captureSettleSeconds = 2.5;
const idleSeconds = 30;
const agencyProjects = 100;
const scanEndRounds = 5;
const afterScanEndMs = 3000;
const pointPauseMs = 100;
const firstScreenful = 8;

/** A project whose scans of 49 points all lie within the 90 days that its page shows at first. */
async function createHistory(app: App, name: string, scanCount: number): Promise<void> {
  const { id } = await createProject(app, { name, keywords: allKeywords, grid_size: 7 });
  app.home.sql(`
    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, grid_spacing_meters, completed_at)
    SELECT '${name}' || value, '${id}', char(97 + value % ${allKeywords.length}), 'completed', 49, 49, 500,
           strftime('%Y-%m-%dT%H:%M:%SZ', 'now', (-4 * value) || ' hours')
    FROM generate_series(1, ${scanCount});
    INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, scanned_at, is_center, top_results)
    SELECT scans.id || '-' || value, scans.id, 1, 1, 1 + abs(random() % 20), 1, completed_at, value = 1, '[]'
    FROM scans, generate_series(1, 49) WHERE project_id = '${id}'`);
}

/** From the click on a project until the frame that shows its history has been drawn. */
async function millisecondsToOpen(app: App, name: string): Promise<number> {
  const user = new User(app.page);
  await user.click("Projects");
  await user.sees("Avg rank");
  return (await user.control(name)).evaluate(async (link) => {
    const started = performance.now();
    link.click();
    do await new Promise(requestAnimationFrame);
    while (!document.querySelector('[aria-label="Rank trend"]'));
    await new Promise((drawn) => setTimeout(drawn));
    return performance.now() - started;
  });
}

test("a project's page with a long history", async () => {
  const app = await startApp();
  await createHistory(app, "Short", 10);
  await createHistory(app, "Long", 500);
  await app.goto("/");
  const short = [];
  const long = [];
  for (let round = 0; round < roundCount; round++) {
    short.push(await millisecondsToOpen(app, "Short"));
    long.push(await millisecondsToOpen(app, "Long"));
  }
  console.log({ short: median(short), long: median(long) });
  reportFigure("project page usable, 500 scans / 10 scans", median(long) / median(short), { at_most: 1.3 });
});

/** An agency's projects: copies of one, each with the ranks of its latest scan and two scans of each keyword. */
async function createAgency(app: App): Promise<Project> {
  const project = await createProject(app, { name: "Agency 000", grid_size: 7 });
  app.home.sql(`
    UPDATE projects SET last_scan_ranks = (SELECT json_group_array(1 + value % 20) FROM generate_series(0, 48));
    INSERT INTO projects
    SELECT printf('%s-%03d', id, value), printf('Agency %03d', value), business_name, address, latitude, longitude,
           keywords, grid_size, grid_spacing_meters, grid_shape, last_scan_ranks, kind, created_at, updated_at
    FROM projects, generate_series(1, ${agencyProjects - 1});
    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, grid_spacing_meters,
                       completed_at, result_points, found_points, top3_points, ranked_points, rank_sum, best_rank)
    SELECT p.id || k.key || w.value, p.id, k.value, 'completed', 49, 49, 500,
           strftime('%Y-%m-%dT%H:%M:%SZ', 'now', (-7 * w.value) || ' days'), 49, 49, 10, 49, 49 * (4 + w.value), 1
    FROM projects p, json_each(p.keywords) k, generate_series(1, 2) w`);
  return project;
}

/** Runs in the page: marks the page's timeline as each scan ends, when the page hears of it. */
function markScanEnds() {
  const { __bridge: bridge } = window as unknown as {
    __bridge: { listen(event: string, handler: (payload: { status: string }) => void): void };
  };
  bridge.listen("scan-progress", ({ status }) => {
    if (status !== "running" && status !== "pending") performance.mark("scan end");
  });
}

interface TraceEvent {
  name: string;
  ts: number;
  dur?: number;
  tid: number;
}

/** The longest task, in milliseconds, of the page's thread that ran after the mark, as the browser timed it. */
function longestTaskAfterMark(trace: Uint8Array | undefined): number {
  const { traceEvents } = JSON.parse(new TextDecoder().decode(trace)) as { traceEvents: TraceEvent[] };
  const mark = traceEvents.find((event) => event.name === "scan end");
  if (!mark) throw new Error("The page did not hear of the scan's end");
  const durations = traceEvents
    .filter((event) => event.name === "RunTask" && event.tid === mark.tid)
    .filter((event) => event.ts + (event.dur ?? 0) >= mark.ts)
    .map((event) => (event.dur ?? 0) / 1000);
  if (durations.length === 0) throw new Error("The trace holds no task of the page's thread");
  return Math.max(...durations);
}

/** The projects page of an agency, whose first project is scanned again and again. */
class ScanEndsOnProjects {
  private constructor(
    private readonly app: App,
    private readonly project: Project,
  ) {}

  static async open(binary?: string): Promise<ScanEndsOnProjects> {
    const { app } = await startAppWithDataforseo({ binary });
    const project = await createAgency(app);
    await app.goto("/");
    await new User(app.page).sees(`Agency 0${agencyProjects - 1}`);
    await app.page.evaluate(markScanEnds);
    // The first scan's end, which has the page load what it had not needed before, is not measured.
    await runScan(app, project);
    await pause(afterScanEndMs);
    return new ScanEndsOnProjects(app, project);
  }

  /** The longest task of the page's thread from a scan's end until the page has drawn what it changed. */
  async longestAfterAScan(): Promise<number> {
    await this.app.page.tracing.start({
      categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing"],
    });
    await runScan(this.app, this.project);
    await pause(afterScanEndMs);
    return longestTaskAfterMark(await this.app.page.tracing.stop());
  }
}

// KORVALUNE_BASELINE_BINARY names another build of the program, whose figure is measured in turns with this one's.
test("a scan's end on the projects page of an agency", async () => {
  const baselineBinary = process.env.KORVALUNE_BASELINE_BINARY;
  const programs = [{ name: "", pages: await ScanEndsOnProjects.open() }];
  if (baselineBinary)
    programs.push({ name: ", baseline", pages: await ScanEndsOnProjects.open(baselineBinary) });
  const rounds = programs.map(() => [] as number[]);
  for (let round = 0; round < scanEndRounds; round++) {
    for (const [index, { pages }] of programs.entries()) rounds[index]!.push(await pages.longestAfterAScan());
  }
  console.log(rounds);
  for (const [index, { name }] of programs.entries()) {
    reportFigure(
      `longest main-thread task after a scan's end at ${agencyProjects} projects${name} (ms)`,
      median(rounds[index]!),
      { at_most: 50 },
    );
  }
});

/** Runs in the page as each document begins: marks the page's timeline when the projects' summaries are answered. */
function markSummariesAnswer() {
  const parse = JSON.parse;
  JSON.parse = function (text: string, reviver?: (key: string, value: unknown) => unknown) {
    const value: unknown = parse.call(JSON, text, reviver);
    if (Array.isArray(value) && value.length > 0 && "avg_change" in Object(value[0]))
      performance.mark("summaries answered");
    return value;
  } as typeof JSON.parse;
}

/** Runs in the page: marks the timeline once that many cards show their figures, in the frame that draws them. */
function markCardsDrawn(count: number): Promise<void> {
  const withFigures = () =>
    [...document.querySelectorAll("main li")].filter((card) => card.textContent?.includes("Avg rank")).length;
  return new Promise((drawn) => {
    const check = () => {
      if (withFigures() < count) return;
      observer.disconnect();
      requestAnimationFrame(() =>
        setTimeout(() => {
          performance.mark("cards drawn");
          drawn();
        }),
      );
    };
    const observer = new MutationObserver(check);
    observer.observe(document, { subtree: true, childList: true, characterData: true });
    check();
  });
}

function traceOf(trace: Uint8Array | undefined): TraceEvent[] {
  return (JSON.parse(new TextDecoder().decode(trace)) as { traceEvents: TraceEvent[] }).traceEvents;
}

function markIn(events: TraceEvent[], name: string): TraceEvent {
  const mark = events.find((event) => event.name === name);
  if (!mark) throw new Error(`The page made no mark "${name}"`);
  return mark;
}

/** Runs in the page: how long each of a few reads waits for its answer, one after another for that long. */
async function readWaits(forMs: number): Promise<number[]> {
  const { __bridge: bridge } = window as unknown as {
    __bridge: { invoke(name: string, args: object): Promise<unknown> };
  };
  const waits = [];
  const until = performance.now() + forMs;
  while (performance.now() < until) {
    const started = performance.now();
    await bridge.invoke("get_daily_scan_info", {});
    waits.push(performance.now() - started);
    await new Promise((later) => setTimeout(later, 50));
  }
  return waits;
}

/** The projects page of an agency: its start, and what a scan of one of its projects costs the page meanwhile. */
class AgencyPage {
  private constructor(
    private readonly app: App,
    private readonly project: Project,
  ) {}

  static async open(binary?: string): Promise<AgencyPage> {
    const { app, service } = await startAppWithDataforseo({ binary });
    // The points of a scan arrive one by one, a tenth of a second apart, as a slow service hands them back.
    let searches = 0;
    service.fault = ({ endpoint }) =>
      endpoint === "live" ? pause(pointPauseMs * (++searches % 49)).then(() => undefined) : undefined;
    const project = await createAgency(app);
    await app.page.evaluateOnNewDocument(markSummariesAnswer);
    return new AgencyPage(app, project);
  }

  /** The longest task of the page's thread, and from the summaries' answer until the first cards are drawn (ms). */
  async start(): Promise<{ longest: number; toCards: number }> {
    await this.app.page.tracing.start({
      categories: ["devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing"],
    });
    await this.app.goto("/");
    // What a large window shows at first; the cards below it may follow.
    await this.app.page.evaluate(markCardsDrawn, firstScreenful);
    await this.app.page.evaluate(markCardsDrawn, agencyProjects);
    await pause(1000);
    const events = traceOf(await this.app.page.tracing.stop());
    const [answered, drawn] = [markIn(events, "summaries answered"), markIn(events, "cards drawn")];
    const lastTask = events.filter((event) => event.name === "cards drawn").at(-1)!.ts + 1e6;
    const tasks = events.filter(
      (event) => event.name === "RunTask" && event.tid === drawn.tid && event.ts <= lastTask,
    );
    return {
      longest: Math.max(...tasks.map((event) => (event.dur ?? 0) / 1000)),
      toCards: (drawn.ts - answered.ts) / 1000,
    };
  }

  /** How much longer, on average, a read of the page waits for its answer while a scan runs than before it. */
  async readDelayDuringAScan(): Promise<number> {
    await this.app.goto("/");
    await this.app.page.evaluate(markCardsDrawn, agencyProjects);
    await pause(afterScanEndMs);
    const mean = (waits: number[]) => waits.reduce((sum, wait) => sum + wait, 0) / waits.length;
    const before = mean(await this.app.page.evaluate(readWaits, 2000));
    const scanId = await startScan(this.app, this.project);
    await pause(500);
    const during = mean(await this.app.page.evaluate(readWaits, 2000));
    await scanEnd(this.app, scanId);
    return during - before;
  }
}

test("the projects page of an agency: its start, and a scan meanwhile", async () => {
  const baselineBinary = process.env.KORVALUNE_BASELINE_BINARY;
  const programs = [{ name: "", pages: await AgencyPage.open() }];
  if (baselineBinary) programs.push({ name: ", baseline", pages: await AgencyPage.open(baselineBinary) });
  const starts = programs.map(() => [] as { longest: number; toCards: number }[]);
  const delays = programs.map(() => [] as number[]);
  for (let round = 0; round < scanEndRounds; round++) {
    for (const [index, { pages }] of programs.entries()) {
      starts[index]!.push(await pages.start());
      delays[index]!.push(await pages.readDelayDuringAScan());
    }
  }
  console.log(JSON.stringify({ starts, delays }));
  for (const [index, { name }] of programs.entries()) {
    const figures = starts[index]!;
    reportFigure(
      `longest main-thread task of the projects page's start at ${agencyProjects} projects${name} (ms)`,
      median(figures.map(({ longest }) => longest)),
      { at_most: 100 },
    );
    reportFigure(
      `projects' summaries answered to the first cards drawn at ${agencyProjects} projects${name} (ms)`,
      median(figures.map(({ toCards }) => toCards)),
      { at_most: 300 },
    );
    reportFigure(
      `a page read's added wait during a scan at ${agencyProjects} projects${name} (ms)`,
      median(delays[index]!),
      { at_most: 50 },
    );
  }
});

async function memoryAfterCollection({ page, process }: App) {
  const session = await page.createCDPSession();
  await session.send("HeapProfiler.collectGarbage");
  const { usedSize } = await session.send("Runtime.getHeapUsage");
  await session.detach();
  return { heapBytes: usedSize, programKib: memoryKib(process.pid) };
}

test("captures in a hidden window", async () => {
  const { app } = await startAppWithMaps({ args: ["--minimized"] });
  const scan = await runScan(app, await createProject(app, { grid_size: 7 }));
  const assistant = await connectAssistant(app);

  async function capture(times: number): Promise<number[]> {
    const seconds = [];
    for (let round = 0; round < times; round++) {
      const started = performance.now();
      expect(await assistant.call("export_scan_image", { scan_id: scan.id })).toMatchObject({ tiles: "ok" });
      seconds.push((performance.now() - started) / 1000);
    }
    return seconds;
  }

  await capture(warmUpCaptures);
  const before = await memoryAfterCollection(app);
  const seconds = await capture(captureCount);
  const after = await memoryAfterCollection(app);
  console.log({ before, after });
  reportFigure("capture beyond its fixed wait, seconds", median(seconds) - captureSettleSeconds, {
    at_most: 1,
  });
  reportFigure("page heap after 50 captures / before", after.heapBytes / before.heapBytes, { at_most: 1.1 });
  reportFigure("program memory after 50 captures / before", after.programKib / before.programKib, {
    at_most: 1.1,
  });
});

test("a hidden program at rest", async () => {
  const app = await startApp({ args: ["--minimized"] });
  await app.page.browser().disconnect();
  await pause(settlingSeconds * 1000);
  const used = processorSeconds(app.process.pid);
  await pause(idleSeconds * 1000);
  const share = (processorSeconds(app.process.pid) - used) / idleSeconds;
  reportFigure("hidden and idle, percent of one core", 100 * share, { at_most: 1 });
});
