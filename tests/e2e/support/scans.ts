import { onTestFinished } from "vitest";

import type {
  AppSettings,
  CreateProjectInput,
  Project,
  Scan,
  ScanResult,
  Schedule,
} from "../../../ui/api/records";
import { startApp, type App, type AppOptions } from "./app";
import { account, Dataforseo } from "./dataforseo";
import { business } from "./market";
import { waitFor } from "./wait";

export async function changeSettings(app: App, changes: Partial<AppSettings>): Promise<void> {
  const settings = await app.invoke<AppSettings>("get_settings");
  await app.invoke("update_settings", { settings: { ...settings, ...changes } });
}

/** Stores the stand-in's account, which needs a keyring, and makes scans go to DataForSEO in live mode. */
export async function useDataforseo(app: App): Promise<void> {
  await app.invoke("set_dataforseo_credentials", account);
  await changeSettings(app, { dataforseo_enabled: true });
}

/** For the current test: the program, with its scans going to a stand-in of DataForSEO. */
export async function startAppWithDataforseo(
  options: AppOptions = {},
): Promise<{ app: App; service: Dataforseo }> {
  const service = await Dataforseo.start();
  onTestFinished(() => service.close());
  const app = await startApp({ keyring: true, ...options, env: { ...service.env, ...options.env } });
  await useDataforseo(app);
  return { app, service };
}

/** The market's tracked business on a 3 x 3 grid. */
export function createProject(app: App, changes: Partial<CreateProjectInput> = {}): Promise<Project> {
  const input = {
    name: "Perth",
    business_name: business.name,
    address: business.address,
    latitude: business.latitude,
    longitude: business.longitude,
    keywords: ["plumber", "blocked drains"],
    grid_size: 3,
    grid_spacing_meters: 500,
    ...changes,
  };
  return app.invoke<Project>("create_project", { input });
}

export function startScan(app: App, project: Project, keyword = project.keywords[0]): Promise<string> {
  return app.invoke<string>("start_scan", { projectId: project.id, keyword });
}

/** The scan, once it has a final status. */
export async function scanEnd(app: App, scanId: string): Promise<Scan> {
  const ended = await waitFor("the scan's end", async () => {
    const scan = await app.invoke<Scan | null>("get_scan", { scanId });
    return scan?.completed_at ? scan : null;
  });
  return ended as Scan;
}

export function resultsOf(app: App, scanId: string): Promise<ScanResult[]> {
  return app.invoke<ScanResult[]>("get_scan_results", { scanId });
}

export async function runScan(app: App, project: Project, keyword?: string): Promise<Scan> {
  return scanEnd(app, await startScan(app, project, keyword));
}

/** A weekly scan of every keyword, three days from now. */
export function createWeeklySchedule(
  app: App,
  project: Project,
  changes: Partial<Schedule> = {},
): Promise<Schedule> {
  const schedule = {
    id: "",
    created_at: "",
    project_id: project.id,
    frequency: "weekly",
    day_of_week: (new Date().getUTCDay() + 3) % 7,
    time_of_day: "09:00",
    enabled: true,
    scan_all_keywords: true,
    ...changes,
  };
  return app.invoke<Schedule>("create_schedule", { schedule });
}
