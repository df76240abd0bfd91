import { Plus } from "lucide-react";
import { useCallback, useMemo, useState } from "react";
import { invoke, type Project, type ProjectKind } from "../../api";
import {
  Button,
  commandKey,
  LoadError,
  PageBody,
  PageHeader,
  SearchField,
  Segmented,
  Select,
  StatusIllustration,
  useKeyShortcut,
  type Option,
} from "../../kit";
import { useScanSelection, useStoredChoice, type ScanContextValue } from "../../state";
import { GettingStarted } from "../onboarding/GettingStarted";
import { ProjectFormModal } from "../project-form/ProjectFormModal";
import { draftOf, emptyDraft, type ProjectValues } from "../project-form/projectValues";
import { Centered } from "../ProjectGate";
import { ProjectCard } from "./ProjectCard";
import { filterProjects, projectCount, projectSortOptions, sortProjects } from "./projectList";
import { useGrowingCount } from "./useGrowingCount";
import { useProjects } from "./useProjects";

const tabs: Option<ProjectKind>[] = [
  { value: "client", label: "Clients" },
  { value: "prospect", label: "Prospects" },
];
const sorts = projectSortOptions.map((option) => option.value);
const fadeStepMs = 50;
/**
 * The cards after it appear without fading in: they lie below the first screenful, and every animation that runs
 * has the page style its card again in each frame.
 */
const lastStaggeredCard = 12;
/** Cards drawn in one task: as many as a large window shows at once. */
const cardsAtOnce = 8;

function NothingOnTab({
  tab,
  search,
  onClearSearch,
}: {
  tab: ProjectKind;
  search: string;
  onClearSearch(): void;
}) {
  const isSearching = search.trim() !== "";
  const message = isSearching
    ? `No matching ${tab}s on this tab. Try a different project title or business name.`
    : tab === "prospect"
      ? "No prospects yet. Prospects appear here when your AI agent scans a business to pitch."
      : "No client projects yet.";
  return (
    <Centered>
      <StatusIllustration state="thinking" message={message} />
      {isSearching && (
        <Button variant="secondary" onClick={onClearSearch}>
          Clear Search
        </Button>
      )}
    </Centered>
  );
}

function NoProjects(props: { loading: boolean; failed: boolean; onRetry(): void; onCreate(): void }) {
  const { loading, failed, onRetry, onCreate } = props;
  if (loading)
    return (
      <StatusIllustration
        state="loading"
        size="lg"
        message="Loading projects..."
        className="py-16 text-gray-400"
      />
    );
  if (failed) {
    return (
      <LoadError
        title="Couldn't load projects"
        message="Something went wrong fetching your projects."
        onRetry={onRetry}
      />
    );
  }
  return (
    <Centered>
      <StatusIllustration
        state="empty"
        size="lg"
        message="Create your first project to start analyzing Google Business Profile rankings across geographic grid points"
      />
      <Button size="lg" onClick={onCreate}>
        Create First Project
      </Button>
    </Centered>
  );
}

interface NewProjectModalProps {
  /** The project to copy. */
  template?: Project;
  defaultKind: ProjectKind;
  onSave(values: ProjectValues): Promise<void>;
  onClose(): void;
}

function NewProjectModal({ template, defaultKind, ...actions }: NewProjectModalProps) {
  return (
    <ProjectFormModal
      title={template ? "Duplicate Project" : "Create New Project"}
      subtitle={
        template ? `A new project copied from ${template.name}` : "Configure your heatmap scan parameters"
      }
      saveLabel="Create Project"
      initial={template ? { ...draftOf(template), name: `${template.name} (copy)` } : emptyDraft(defaultKind)}
      {...actions}
    />
  );
}

/** Which project scans now and which have scans in the queue; unchanged by a scan's progress. */
function projectScans({ activeScanId, activeProjectId, isScanningAll, queuedScans }: ScanContextValue) {
  // The project of a scan that has ended stays in the scan state for a while, but it no longer scans.
  const scanningProjectId = activeScanId !== null || isScanningAll ? activeProjectId : null;
  return { scanningProjectId, queuedScans };
}

/** The home page: every project as a card. */
export function ProjectsPage() {
  const { projects, summaries, loading, failed, refetch, deleteProject } = useProjects();
  const { scanningProjectId, queuedScans } = useScanSelection(projectScans);
  const queuedProjectIds = useMemo(() => new Set(queuedScans.map((scan) => scan.project_id)), [queuedScans]);
  const [search, setSearch] = useState("");
  const [tab, setTab] = useStoredChoice<ProjectKind>(
    "korvalune.projects.tab",
    ["client", "prospect"],
    "client",
  );
  const [sort, setSort] = useStoredChoice("korvalune.projects.sort", sorts, "recent");
  const [form, setForm] = useState<{ template?: Project } | null>(null);
  const shown = useMemo(
    () => sortProjects(filterProjects(projects, tab, search), sort, summaries),
    [projects, tab, search, sort, summaries],
  );

  const drawnCount = useGrowingCount(shown.length, cardsAtOnce);

  const openEmptyForm = () => setForm({});
  const duplicate = useCallback((template: Project) => setForm({ template }), []);
  useKeyShortcut((event) => commandKey(event, "n"), openEmptyForm, { whileTyping: true });

  async function createProject(input: ProjectValues) {
    await invoke("create_project", { input });
    setForm(null);
    // The new project is shown where it went: a prospect made from the clients tab is on the other.
    setTab(input.kind ?? "client");
    await refetch();
  }

  return (
    <>
      <PageHeader
        title="Projects"
        subtitle={projectCount(projects, tab, shown.length, search)}
        actions={
          <>
            <div
              title="Search by name, business, address or keyword. Press / to focus."
              onKeyDown={(event) => {
                if (event.key !== "Escape" || search === "") return;
                event.preventDefault();
                setSearch("");
              }}
            >
              <SearchField
                label="Search projects"
                placeholder={`Search ${tab}s...`}
                value={search}
                onChange={setSearch}
              />
            </div>
            {projects.length > 0 && (
              <Button title="New project (Ctrl+N)" onClick={openEmptyForm}>
                <Plus aria-hidden size={16} /> New Project
              </Button>
            )}
          </>
        }
      />
      <PageBody className="max-w-[110rem] space-y-5">
        {!loading && (projects.length > 0 || !failed) && <GettingStarted projects={projects} />}
        {projects.length === 0 ? (
          <NoProjects loading={loading} failed={failed} onRetry={refetch} onCreate={openEmptyForm} />
        ) : (
          <>
            <div className="flex items-center justify-between gap-4">
              <Segmented label="Project type" options={tabs} value={tab} onChange={setTab} />
              <div className="w-48">
                <Select
                  aria-label="Sort projects"
                  className="!py-2.5"
                  options={projectSortOptions}
                  value={sort}
                  onChange={setSort}
                />
              </div>
            </div>
            {shown.length === 0 && (
              <NothingOnTab tab={tab} search={search} onClearSearch={() => setSearch("")} />
            )}
            <ul className="grid grid-cols-1 gap-5 lg:grid-cols-2 2xl:grid-cols-3">
              {shown.slice(0, drawnCount).map((project, position) => (
                <li
                  key={project.id}
                  {...(position <= lastStaggeredCard && {
                    className: "animate-fade-in-up",
                    style: { animationDelay: `${fadeStepMs * position}ms` },
                  })}
                >
                  <ProjectCard
                    project={project}
                    summary={summaries.get(project.id)}
                    isScanning={scanningProjectId === project.id}
                    isQueued={queuedProjectIds.has(project.id)}
                    onDuplicate={duplicate}
                    onDelete={deleteProject}
                  />
                </li>
              ))}
            </ul>
          </>
        )}
      </PageBody>
      {form && (
        <NewProjectModal {...form} defaultKind={tab} onSave={createProject} onClose={() => setForm(null)} />
      )}
    </>
  );
}
