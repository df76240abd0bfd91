import type { Project, ProjectKind, ProjectSummary } from "../../api";
import { compareNames, compareOptional } from "../../kit";
import { pluralCount } from "../../state";

export type SummariesByProject = ReadonlyMap<string, ProjectSummary>;

export const projectSortOptions = [
  { value: "recent", label: "Recently updated" },
  { value: "scanned", label: "Recently scanned" },
  { value: "worst", label: "Worst rank first" },
  { value: "best", label: "Best rank first" },
  { value: "name", label: "Name A to Z" },
] as const;

export type ProjectSort = (typeof projectSortOptions)[number]["value"];

export function filterProjects(projects: Project[], kind: ProjectKind, search: string): Project[] {
  const wanted = search.trim().toLowerCase();
  const matches = ({ name, business_name, address, keywords }: Project) =>
    [name, business_name, address ?? "", ...keywords].some((text) => text.toLowerCase().includes(wanted));
  return projects.filter((project) => project.kind === kind && matches(project));
}

const kindNames: Record<ProjectKind, [one: string, many: string]> = {
  client: ["client", "clients"],
  prospect: ["prospect", "prospects"],
};

/** What the header counts: the projects of the tab, and while searching, how many of them are shown. */
export function projectCount(projects: Project[], kind: ProjectKind, shown: number, search: string): string {
  if (projects.length === 0) return pluralCount(0, "project", "projects");
  const onTab = pluralCount(projects.filter((project) => project.kind === kind).length, ...kindNames[kind]);
  return search.trim() === "" ? onTab : `${shown} of ${onTab}`;
}

function sortKey(sort: ProjectSort, summary: ProjectSummary | undefined): number | null {
  if (sort === "name" || !summary) return null;
  return sort === "scanned" ? Date.parse(summary.last_scan_at ?? "") || null : summary.avg_rank;
}

/** The back end lists projects most recently updated first, which is the order "recent". */
export function sortProjects(
  projects: Project[],
  sort: ProjectSort,
  summaries: SummariesByProject,
): Project[] {
  if (sort === "recent") return projects;
  const keyOf = (project: Project) => sortKey(sort, summaries.get(project.id));
  return [...projects].sort(
    (a, b) => compareOptional(keyOf(a), keyOf(b), sort !== "best") || compareNames(a.name, b.name),
  );
}
