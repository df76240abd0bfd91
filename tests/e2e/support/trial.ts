import { readdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { parse } from "csv-parse/sync";
import { PNG } from "pngjs";
import { expect, onTestFinished } from "vitest";

import type { Project, Scan, ScanProgress } from "../../../ui/api/records";
import { startApp, type App } from "./app";
import { connectAssistant, type Assistant } from "./assistant";
import type { Environment } from "./child";
import { chromeLeftovers } from "./chrome";
import { Dataforseo } from "./dataforseo";
import { createHome, type Home } from "./home";
import { startKeyring } from "./keyring";
import { MapSite } from "./maps";
import { business } from "./market";
import { changeSettings, createProject, runScan, useDataforseo } from "./scans";
import { startTileServer } from "./tile-server";
import { publicAddress, startWebsite } from "./website";

const logText = "A line of the log.\n".repeat(20_000);

/** By extension: whether a file is a whole export. */
const isWhole: Record<string, (bytes: Buffer) => boolean> = {
  csv: (bytes) => parse(bytes, { columns: true }).length === 9,
  db: (bytes) => bytes.subarray(0, 16).toString("latin1") === "SQLite format 3\0" && bytes.length % 512 === 0,
  html: (bytes) => bytes.toString().trimEnd().endsWith("</html>"),
  pdf: (bytes) => bytes.toString("latin1").trimEnd().endsWith("%%EOF"),
  png: (bytes) => PNG.sync.read(bytes).width > 0,
  txt: (bytes) => bytes.toString() === logText,
};

interface Report {
  id: string;
  status: string;
}

/** One user's data through many lives of the program, with all that the program has told them is stored. */
export class Trial {
  app!: App;
  assistant!: Assistant;
  project!: Project;
  /** A completed scan, to export and to report from. */
  scan!: Scan;
  readonly announced: ScanProgress[] = [];
  /** Hears each announcement as it comes. */
  onProgress: (event: ScanProgress) => void = () => {};

  private constructor(
    readonly home: Home,
    readonly service: Dataforseo,
    readonly maps: MapSite,
    private readonly env: Environment,
  ) {}

  /** For the current test, with every outside service stood in for. */
  static async start(home = createHome()): Promise<Trial> {
    const [service, maps, tiles] = await Promise.all([
      Dataforseo.start(),
      MapSite.start(),
      startTileServer(),
      startKeyring(home),
    ]);
    for (const standIn of [service, maps, tiles]) onTestFinished(() => standIn.close());
    maps.placePage = maps.placePage.replace(
      `http://${new URL(business.website).hostname}/`,
      `http://${publicAddress}:${await startWebsite()}/`,
    );

    const env = { ...service.env, ...maps.env, KORVALUNE_TILES_URL: tiles.url };
    const trial = new Trial(home, service, maps, env);
    await trial.startProgram();
    await useDataforseo(trial.app);
    await changeSettings(trial.app, { concurrency: 3, min_delay_ms: 0, max_delay_ms: 0 });
    trial.project = await createProject(trial.app);
    trial.scan = await runScan(trial.app, trial.project);
    return trial;
  }

  async runScan(source: "dataforseo" | "browser"): Promise<Scan> {
    await changeSettings(this.app, { dataforseo_enabled: source === "dataforseo" });
    return runScan(this.app, this.project);
  }

  async runReport(): Promise<Report> {
    const request = { scan_id: this.scan.id, place_id: business.placeId, force_new: true };
    const { id } = await this.assistant.call<Report>("report_create", request);
    return (await this.assistant.call<{ report: Report }>("report_get", { id, wait_seconds: 120 })).report;
  }

  exportCsv(): Promise<unknown> {
    const path = join(this.home.downloads, "ranks.csv");
    return this.assistant.call("export_csv", { scan_id: this.scan.id, path });
  }

  exportImage(): Promise<unknown> {
    return this.assistant.call("export_scan_image", { scan_id: this.scan.id });
  }

  exportReport(id: string, format: "html" | "pdf"): Promise<unknown> {
    const path = join(this.home.downloads, `report.${format}`);
    return this.assistant.call("report_render", { id, format, path });
  }

  exportLog(): Promise<unknown> {
    return this.app.invoke("save_log_export", { text: logText });
  }

  /** Starts the program again, once it has ended, and expects that nothing was lost or left behind. */
  async expectRecovery(): Promise<void> {
    await this.app.process.exited;
    await this.startProgram();
    this.expectSoundStore();
    this.expectWholeExports();
    const drafts = [this.home.downloads, this.home.dataDir].flatMap((folder) => this.filesBelow(folder));
    expect(drafts.filter((path) => /\/(\.korvalune-[^/]*\.tmp|backup\.draft[^/]*)$/.test(path))).toEqual([]);
    await expect.poll(() => chromeLeftovers(this.home)).toEqual([]);
  }

  /** Also clears them away. */
  expectWholeExports(): void {
    for (const path of this.filesBelow(this.home.downloads)) {
      expect(isWhole[path.split(".").at(-1) ?? ""]?.(readFileSync(path)), `${path} is whole`).toBe(true);
      rmSync(path);
    }
  }

  private expectSoundStore(): void {
    const column = (query: string) => this.home.sql(query).flatMap((row) => Object.values(row));
    expect(column("PRAGMA integrity_check")).toEqual(["ok"]);
    expect(column("PRAGMA foreign_key_check")).toEqual([]);
    expect(column("SELECT id FROM scans WHERE status IN ('pending', 'running')")).toEqual([]);
    expect(column("SELECT id FROM reports WHERE status IN ('queued', 'collecting')")).toEqual([]);
    expect(
      column(`SELECT status, completed_points FROM scans
              WHERE completed_points != (SELECT COUNT(*) FROM scan_results WHERE scan_id = scans.id)`),
      "scans that miscount their points",
    ).toEqual([]);

    const points = this.announced.flatMap(({ current_result }) => current_result?.id ?? []);
    expect(column("SELECT id FROM scan_results")).toEqual(expect.arrayContaining(points));
    const completed = this.announced.filter(({ status }) => status === "completed");
    expect(column("SELECT id FROM scans WHERE status = 'completed'")).toEqual(
      expect.arrayContaining(completed.map(({ scan_id }) => scan_id)),
    );
  }

  private filesBelow(folder: string): string[] {
    return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
      entry.isDirectory() ? this.filesBelow(join(folder, entry.name)) : join(folder, entry.name),
    );
  }

  private async startProgram(): Promise<void> {
    this.app = await startApp({ home: this.home, env: this.env });
    this.assistant = await connectAssistant(this.app);
    await this.app.relay<ScanProgress>("scan-progress", (event) => {
      this.announced.push(event);
      this.onProgress(event);
    });
  }
}
