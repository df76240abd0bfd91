import { expect, it } from "vitest";
import type { ProjectSummary } from "../../api";
import { sampleProject } from "../../testing/sampleRecords";
import { filterProjects, projectCount, sortProjects } from "./projectList";

const projects = ["zinc", "Unscanned", "Éclair", "dock", "apex"].map((name) => ({
  ...sampleProject,
  id: name,
  name,
}));
const summaries = new Map([
  ["zinc", { avg_rank: 2, last_scan_at: "2026-01-02T00:00:00Z" }],
  ["Éclair", { avg_rank: 9, last_scan_at: "2026-01-03T00:00:00Z" }],
  ["dock", { avg_rank: 9, last_scan_at: "2026-01-01T00:00:00Z" }],
  ["apex", { avg_rank: null, last_scan_at: null }],
]) as Map<string, ProjectSummary>;

it.each([
  ["recent", "zinc Unscanned Éclair dock apex"],
  ["name", "apex dock Éclair Unscanned zinc"],
  ["scanned", "Éclair zinc dock apex Unscanned"],
  ["worst", "dock Éclair zinc apex Unscanned"],
  ["best", "zinc dock Éclair apex Unscanned"],
] as const)("sorts by %s, with ties and projects without figures by name", (sort, order) => {
  expect(sortProjects(projects, sort, summaries).map((project) => project.name)).toEqual(order.split(" "));
});

it("finds a project of the tab by a keyword alone, whatever the case and the spaces around", () => {
  const prospect = { ...sampleProject, kind: "prospect" as const };
  expect(filterProjects([sampleProject, prospect], "prospect", "  DRAIN ")).toEqual([prospect]);
  expect(filterProjects([sampleProject, prospect], "client", "roofer")).toEqual([]);
});

it("counts the projects of the tab that it names, and those that a search leaves of them", () => {
  const prospect = { ...sampleProject, kind: "prospect" as const };
  const all = [sampleProject, sampleProject, prospect];
  expect([
    projectCount(all, "client", 2, ""),
    projectCount(all, "prospect", 1, " "),
    projectCount(all, "client", 0, "roofer"),
    projectCount([], "client", 0, ""),
  ]).toEqual(["2 clients", "1 prospect", "0 of 2 clients", "0 projects"]);
});
