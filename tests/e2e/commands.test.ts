import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { parse } from "csv-parse/sync";
import { PNG } from "pngjs";
import { expect, test } from "vitest";

import type { Commands } from "../../ui/api/commands";
import type { AppSettings, Project, Schedule } from "../../ui/api/records";
import { startApp, type App } from "./support/app";
import { startDesktop } from "./support/desktop";
import { startGeocoder } from "./support/geocoder";
import { createHome } from "./support/home";

const awkwardName = '=1+1, "Café"\nline two';
const scanId = "scan";

/** A project with one completed scan of one point, at which it is second. */
async function createScannedProject(app: App): Promise<Project> {
  const place = { latitude: -31.92, longitude: 115.8055 };
  const input = { name: "Perth", business_name: "Perth Plumbing", keywords: ["plumber"], ...place };
  const project = await app.invoke<Project>("create_project", { input });
  const listings = JSON.stringify([{ name: awkwardName, rating: 4 }, { name: "Perth Plumbing" }]);
  app.home.sql(`
    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, completed_at)
    VALUES ('${scanId}', '${project.id}', 'plumber', 'completed', 1, 1, '2026-03-01T10:00:00+00:00');
    INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, scanned_at, is_center, top_results)
    VALUES ('point', '${scanId}', -31.92, 115.8055, 2, 1, '2026-03-01T10:00:00+00:00', 1, '${listings}')`);
  return project;
}

/** Those that wait for a person or a report, or end the program, have tests of their own. */
type TestedApart = "pick_export_folder" | "pick_white_label_logo" | "resolve_report_asset" | "quit_app";
type CalledFirst = "create_project" | "create_schedule" | "get_settings";
type UnusedByThePage = "export_csv" | "get_competitor_trends";
type Name = Exclude<keyof Commands, `plugin:${string}` | TestedApart | CalledFirst> | UnusedByThePage;

test("every command answers through the bridge", async () => {
  const geocoder = await startGeocoder();
  const app = await startApp({ keyring: true, env: { KORVALUNE_GEOCODER_URL: geocoder.url } });
  const project = await createScannedProject(app);
  const projectId = project.id;
  const settings = await app.invoke<AppSettings>("get_settings");
  const weekly = { frequency: "weekly", day_of_week: 1, time_of_day: "09:00", scan_all_keywords: true };
  const schedule = await app.invoke<Schedule>("create_schedule", {
    schedule: { id: "", project_id: projectId, enabled: false, created_at: "", ...weekly },
  });
  const scheduleId = schedule.id;
  const exports = join(app.home.downloads, "Korvalune Scans");
  const image = join(exports, "Perth/plumber/2026-03-01.png");
  const pngBase64 = PNG.sync.write(new PNG({ width: 2, height: 2 })).toString("base64");
  const grid = { latitude: 1, longitude: 2, gridSize: 3, gridSpacingMeters: 500, gridShape: "square" };
  const text = (part: string): unknown => expect.stringContaining(part);

  // In this order. The type makes sure that none is missing.
  const calls: Record<Name, [args: object, answer: unknown]> = {
    get_projects: [{}, [{ id: projectId }]],
    get_project: [{ id: projectId }, project],
    update_project: [{ project: { ...project, address: "Hay St" } }, { address: "Hay St" }],
    get_project_summaries: [{}, [{ project_id: projectId, avg_rank: 2 }]],
    get_project_dashboard: [{ projectId }, { stats: { total_scans: 1 } }],
    preview_grid: [grid, { length: 9 }],
    geocode_address: [{ address: "1 Hay St" }, { latitude: -31.92 }],
    import_maps_listing: [{ url: "https://google.com/maps/@1,2" }, { latitude: 1, address: text("Hay") }],

    get_scan: [{ scanId }, { status: "completed" }],
    get_project_scans: [{ projectId }, [{ id: scanId }]],
    get_scan_results: [{ scanId }, [{ rank: 2 }]],
    get_scan_competitors: [
      { projectId, scanId },
      { competitors: [{ name: awkwardName }, { is_target: true }] },
    ],
    get_competitor_trends: [{ projectId, limit: 1 }, [{ history: [{ avg_rank: 1 }] }]],
    get_daily_scan_info: [{}, expect.any(Object)],
    cancel_scan: [{ scanId }, null],
    cancel_queued_scan: [{ scanId }, null],
    start_scan: [{ projectId, keyword: " " }, new Error("Keyword is required")],

    update_schedule: [{ schedule: { ...schedule, enabled: false, day_of_week: 2 } }, null],
    get_schedules: [{}, [{ day_of_week: 2 }]],
    get_project_schedules: [{ projectId }, [{ id: scheduleId }]],
    run_schedule_now: [{ scheduleId }, new Error("This schedule is paused. Resume it to run it.")],
    get_missed_schedules: [{}, []],
    run_missed_schedules: [{ scheduleIds: [] }, 0],
    dismiss_missed_schedules: [{}, 0],
    delete_schedule: [{ scheduleId }, null],

    update_settings: [{ settings: { ...settings, concurrency: 9 } }, { concurrency: 3 }],
    detect_chrome_path: [{}, text("chrom")],
    test_dataforseo: [{}, { ok: false, message: "Credentials not configured" }],
    set_dataforseo_credentials: [{ login: " ann ", password: "secret" }, null],
    get_dataforseo_config: [{}, { login: "ann", has_password: true }],
    get_spend_summary: [{}, { total_usd: 0, last_scan_usd: null }],

    get_export_folder: [{}, { path: exports, is_default: true }],
    open_export_folder: [{}, null],
    save_scan_image: [{ scanId, pngBase64 }, image],
    reveal_export: [{ path: image }, null],
    save_project_csv: [{ projectId, csv: "a,b" }, text(join(exports, "Perth/scans "))],
    save_log_export: [{ text: "entries" }, text(join(exports, "Korvalune log "))],
    export_csv: [{ scanId, path: "/etc/scan.csv" }, new Error("Export path must be within Downloads")],
    get_database_path: [{}, app.home.database],
    export_database_backup: [{}, text(join(app.home.downloads, "korvalune_backup_"))],
    get_logs: [{ category: "export", limit: 1 }, [{ event_type: "scans_csv_exported" }]],
    clear_logs: [{}, null],

    rotate_mcp_token: [{}, expect.stringMatching(/^[0-9a-f]{64}$/)],
    get_mcp_info: [{}, { port: app.mcpPort, token: expect.any(String) }],
    get_setup_prompt: [{}, { prompt: text(`:${app.mcpPort}/mcp`) }],
    get_mcp_client_configs: [{}, [{ id: "claude-desktop" }, { id: "cursor" }, { id: "generic" }]],
    list_mcp_skills: [{}, { length: 11, 0: { kind: "operational" } }],
    get_mcp_analyst_skill: [{ name: "gbp-audit" }, text("gbp-audit")],
    get_mcp_skill_markdown: [{}, text("start_scan")],

    set_autostart: [{ enabled: true }, true],
    get_autostart: [{}, true],
    set_close_action: [{ action: "tray" }, null],
    get_close_action: [{}, "tray"],
    delete_scan: [{ scanId }, null],
    delete_project: [{ id: projectId }, null],
    hide_to_tray: [{}, null],
  };
  for (const [name, [args, answer]] of Object.entries(calls)) {
    const call = app.invoke(name, args).then((answer) => ({ answer }));
    if (answer instanceof Error) await expect.soft(call, name).rejects.toThrow(answer.message);
    else await expect.soft(call, name).resolves.toMatchObject({ answer });
  }

  expect(readFileSync(image, "base64")).toBe(pngBase64);
  await expect.poll(() => app.home.opened().sort()).toEqual([exports, join(exports, "Perth/plumber")]);
});

test("other programs read an exported CSV and a backup", async () => {
  const app = await startApp();
  await createScannedProject(app);
  await app.invoke("rotate_mcp_token");
  const path = join(app.home.downloads, "scan.csv");

  await app.invoke("export_csv", { scanId, path });
  const backup = await app.invoke<string>("export_database_backup");

  expect(parse(readFileSync(path), { columns: true })).toMatchObject([
    { rank: "2", distance_meters: "0.00", top_results: `'${awkwardName} (4); Perth Plumbing` },
  ]);
  const questions =
    "PRAGMA integrity_check; SELECT name FROM projects; SELECT COUNT(mcp_token) FROM settings";
  expect(app.home.run("sqlite3", [backup, questions])).toBe("ok\nPerth\n0");
});

test("the logo picker answers the chosen file as a data URL", async () => {
  const home = createHome();
  const desktop = await startDesktop(home);
  const app = await startApp({ home });
  await desktop.waitForWindow();
  writeFileSync(join(home.path, "logo.svg"), "<svg/>");

  const logo = app.invoke("pick_white_label_logo");
  await desktop.waitForDialog();
  desktop.xdotool("type", "logo.svg");
  desktop.xdotool("key", "Return");

  expect(await logo).toBe("data:image/svg+xml;base64,PHN2Zy8+");
});
