import { act, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { expect, test, vi } from "vitest";
import type { Project, ProjectSummary } from "../../api";
import { ScanProvider } from "../../state";
import { installFakeBridge } from "../../testing/fakeBridge";
import { sampleProject } from "../../testing/sampleRecords";
import { elapse } from "../../testing/timers";
import { ProjectsPage } from "./ProjectsPage";

const drawn: string[] = [];
vi.mock("../../map/RankThumbnail", () => ({
  RankThumbnail: ({ ranks }: { ranks: number[] }) => {
    drawn.push(ranks.join());
    return <p>Ranks {ranks.join()}</p>;
  },
}));

// The page counts its projects each time that it is drawn.
const pageDrawings = vi.hoisted(() => ({ count: 0 }));
vi.mock("./projectList", async (original) => {
  const list = await original<typeof import("./projectList")>();
  return {
    ...list,
    projectCount: (...args: Parameters<typeof list.projectCount>) => {
      pageDrawings.count++;
      return list.projectCount(...args);
    },
  };
});

const names = ["Perth", "Fremantle", "Joondalup"];

async function showPage() {
  await act(async () => {
    render(
      <MemoryRouter>
        <ScanProvider>
          <ProjectsPage />
        </ScanProvider>
      </MemoryRouter>,
    );
  });
  await elapse();
}

test("a scan's end draws again only the card of the project that it changed", async () => {
  vi.useFakeTimers();
  // Each answer is a new list of new records, as the bridge gives them.
  let ranks: Record<string, number[]> = { Perth: [1], Fremantle: [2], Joondalup: [3] };
  const projects = (): Project[] =>
    names.map((name) => ({ ...sampleProject, id: name, name, last_scan_ranks: ranks[name]! }));
  const summaries = (): ProjectSummary[] =>
    names.map((name) => ({
      project_id: name,
      avg_rank: ranks[name]![0]!,
      avg_change: null,
      last_scan_at: null,
      next_run_at: null,
    }));
  const bridge = installFakeBridge({
    get_projects: projects,
    get_project_summaries: summaries,
    get_project: ({ id }) => projects().find((project) => project.id === id) ?? null,
  });
  await showPage();
  expect(new Set(drawn)).toEqual(new Set(["1", "2", "3"]));

  drawn.length = 0;
  const scan = { scan_id: "s", project_id: "Perth", keyword: "plumber", completed: 0, total: 1 };
  await bridge.emit("scan-progress", { ...scan, status: "running", current_result: null });
  await elapse();
  ranks = { ...ranks, Perth: [4] };
  await bridge.emit("scan-progress", { ...scan, completed: 1, status: "completed", current_result: null });
  await elapse();
  await elapse();

  expect(screen.getByText("Ranks 4")).toBeTruthy();
  expect(bridge.argumentsOf("get_project_summaries")).toHaveLength(2);
  expect(new Set(drawn)).toEqual(new Set(["1", "4"]));
});

test("a card scans while its project's scan runs, and no longer once it has ended; the points redraw nothing", async () => {
  vi.useFakeTimers();
  const projects = names.map((name) => ({ ...sampleProject, id: name, name }));
  const bridge = installFakeBridge({
    get_projects: () => projects,
    get_project_summaries: () => [],
    get_project: ({ id }) => projects.find((project) => project.id === id) ?? null,
  });
  await showPage();
  const scanning = () => screen.queryAllByText("Scanning").length;

  // Started elsewhere, as by a schedule or an assistant, so that the scan state keeps its project for a while.
  const scan = { scan_id: "s", project_id: "Perth", keyword: "plumber", total: 9, current_result: null };
  await bridge.emit("scan-progress", { ...scan, completed: 0, status: "running" });
  expect(scanning()).toBe(1);
  pageDrawings.count = 0;
  for (let completed = 1; completed < 9; completed++)
    await bridge.emit("scan-progress", { ...scan, completed, status: "running" });
  expect(pageDrawings.count).toBe(0);
  await bridge.emit("scan-progress", { ...scan, completed: 9, status: "completed" });
  expect(scanning()).toBe(0);
});
