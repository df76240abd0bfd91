// A report's rendering as an assistant asks for it, through the official MCP client, against Chromium
// starting and printing the same HTML by itself.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { onTestFinished, test } from "vitest";

import { connectAssistant, type Assistant } from "../tests/e2e/support/assistant";
import { MapSite } from "../tests/e2e/support/maps";
import { business } from "../tests/e2e/support/market";
import { startAppWithMaps } from "../tests/e2e/support/pictures";
import { createProject } from "../tests/e2e/support/scans";
import { reportFigure } from "./support/figures";

const rounds = 3;

/** A program to render with, and a complete report with real grid pictures in its store. */
interface Renderer {
  label: string;
  assistant: Assistant;
  id: string;
  downloads: string;
}

/** Makes a report on a 7 x 7 scan as an assistant does, with the program at `binary`. */
async function rendererOf(label: string, binary: string): Promise<Renderer> {
  const site = await MapSite.start();
  onTestFinished(() => site.close());
  const { app } = await startAppWithMaps({ args: ["--minimized"], binary, env: site.env });
  const assistant = await connectAssistant(app);
  const { id: project_id } = await createProject(app, { grid_size: 7, keywords: ["plumber"] });
  const { scan_id } = await assistant.call<{ scan_id: string }>("start_scan", {
    project_id,
    keyword: "plumber",
  });
  await assistant.call("get_scan", { id: scan_id, wait_seconds: 120 });
  const { id } = await assistant.call<{ id: string }>("report_create", {
    scan_id,
    place_id: business.placeId,
  });
  await assistant.call("report_get", { id, wait_seconds: 120 });
  await assistant.call("report_set_config", {
    contact: { name: "Harbour Agency", url: "https://agency.example/" },
  });
  return { label, assistant, id, downloads: app.home.downloads };
}

async function seconds(action: () => Promise<unknown>): Promise<number> {
  const started = performance.now();
  await action();
  return (performance.now() - started) / 1000;
}

function render(renderer: Renderer, format: string, mode: string): () => Promise<string> {
  const { assistant, id, downloads } = renderer;
  const path = join(downloads, `${mode}.${format}`);
  return async () => {
    await assistant.call("report_render", { id, format, mode, path });
    return path;
  };
}

function printWithChromiumAlone(page: string): void {
  const folder = mkdtempSync(join(process.env.TMPDIR ?? "/tmp", "chromium-alone-"));
  try {
    execFileSync("chromium", [
      "--headless",
      "--no-sandbox",
      "--no-first-run",
      "--no-pdf-header-footer",
      `--user-data-dir=${join(folder, "profile")}`,
      `--print-to-pdf=${join(folder, "report.pdf")}`,
      `file://${page}`,
    ]);
    readFileSync(join(folder, "report.pdf"));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test("rendering a report through the MCP tool", async () => {
  // KORVALUNE_BASELINE names an earlier build of the program, measured in the same rounds.
  const programs = [["", resolve("build/release/korvalune")]];
  if (process.env.KORVALUNE_BASELINE) programs.push([" (baseline)", resolve(process.env.KORVALUNE_BASELINE)]);
  const renderers = [];
  for (const [label, binary] of programs) renderers.push(await rendererOf(label!, binary!));

  const fitted = await render(renderers[0]!, "html", "leave_behind")();
  const best = { alone: Infinity, pdf: renderers.map(() => Infinity), html: renderers.map(() => Infinity) };
  for (let round = 0; round < rounds; round++) {
    best.alone = Math.min(best.alone, await seconds(async () => printWithChromiumAlone(fitted)));
    for (const [index, renderer] of renderers.entries()) {
      best.pdf[index] = Math.min(best.pdf[index]!, await seconds(render(renderer, "pdf", "leave_behind")));
      best.html[index] = Math.min(best.html[index]!, await seconds(render(renderer, "html", "full")));
    }
  }
  for (const [index, { label }] of renderers.entries()) {
    reportFigure(`report_render leave-behind PDF / Chromium alone${label}`, best.pdf[index]! / best.alone, {
      at_most: 1.2,
    });
    reportFigure(`report_render full report HTML / Chromium alone${label}`, best.html[index]! / best.alone, {
      at_most: 0.1,
    });
  }
});
