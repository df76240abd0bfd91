import { Clock, Plus, SearchX } from "lucide-react";
import { useState } from "react";
import { Link } from "react-router";
import type { Project, Schedule, ScanType } from "../../api";
import {
  Button,
  EmptyState,
  linkClass,
  LoadError,
  PageBody,
  PageHeader,
  SearchField,
  Spinner,
  StatusDot,
} from "../../kit";
import { useScanSelection } from "../../state";
import { ProjectPicker } from "./ProjectPicker";
import { ScheduleCard } from "./ScheduleCard";
import { ScheduleForm } from "./ScheduleForm";
import { scanPaces, scanSourceOf } from "./scheduleText";
import { useSchedules } from "./useSchedules";

function matches(schedule: Schedule, project: Project | undefined, query: string): boolean {
  return [project?.name ?? "", ...(schedule.selected_keywords ?? [])].some((text) =>
    text.toLowerCase().includes(query),
  );
}

function ScanActivity({ source }: { source: ScanType }) {
  const { activeScanId, queuedScans } = useScanSelection(({ activeScanId, queuedScans }) => ({
    activeScanId,
    queuedScans,
  }));
  const activity = [
    activeScanId && "1 scan running",
    queuedScans.length > 0 && `${queuedScans.length} queued`,
  ]
    .filter(Boolean)
    .join(" · ");
  if (!activity) return null;
  return (
    <p
      role="status"
      className="mb-4 flex items-center gap-3 rounded-xl border border-amber-500/20 bg-amber-500/10 px-4 py-2.5 text-sm text-amber-300"
    >
      <StatusDot pulsing className="text-amber-400" />
      <span>
        {activity} <span className="text-gray-400">— {scanPaces[source].each}</span>
      </span>
    </p>
  );
}

/** Points to the way to a first schedule that the page offers: "New schedule" is there only with a project. */
function NoSchedules({ hasProjects }: { hasProjects: boolean }) {
  return (
    <EmptyState icon={Clock} title="No Schedules">
      {hasProjects ? (
        <p>Use New schedule above, or a project's page, to automate recurring scans.</p>
      ) : (
        <p>
          A schedule scans a project's keywords for you.{" "}
          <Link to="/" className={linkClass}>
            Create a project
          </Link>{" "}
          first, then schedule its scans here or on its page.
        </p>
      )}
      <p className="text-xs leading-relaxed">
        Weekly is recommended — frequent enough to catch rank movement without overloading Google Maps.
        Bi-weekly or monthly suit businesses with steadier rankings.
      </p>
    </EmptyState>
  );
}

export function SchedulesPage() {
  const { schedules, projects, loading, error, refetch, startingId, toggle, runNow, deletions, settings } =
    useSchedules();
  const [search, setSearch] = useState("");
  const [picking, setPicking] = useState(false);
  const [form, setForm] = useState<{ projectId: string; existing?: Schedule } | null>(null);

  const query = search.trim().toLowerCase();
  const kept = schedules.filter((schedule) => !deletions.pending.has(schedule.id));
  const shown = kept.filter((schedule) => matches(schedule, projects.get(schedule.project_id), query));
  const formProject = form ? projects.get(form.projectId) : undefined;

  function content() {
    if (loading)
      return (
        <div className="flex h-64 items-center justify-center text-korva-500">
          <Spinner size={24} />
        </div>
      );
    if (error && schedules.length === 0)
      return (
        <LoadError
          title="Couldn't load schedules"
          message="Something went wrong fetching your schedules."
          onRetry={refetch}
        />
      );
    if (kept.length === 0) return <NoSchedules hasProjects={projects.size > 0} />;
    if (shown.length === 0)
      return (
        <EmptyState icon={SearchX} title="No matching schedules">
          Try a different project name or keyword.
        </EmptyState>
      );
    return (
      <div role="list" className="flex flex-col gap-3">
        {shown.map((schedule) => (
          <ScheduleCard
            key={schedule.id}
            schedule={schedule}
            project={projects.get(schedule.project_id)}
            startingId={startingId}
            onRun={() => runNow(schedule.id)}
            onToggle={() => toggle(schedule)}
            onEdit={() => setForm({ projectId: schedule.project_id, existing: schedule })}
            onDelete={() => deletions.remove(schedule.id, "Schedule deleted")}
          />
        ))}
      </div>
    );
  }

  return (
    <>
      <PageHeader
        title="Scheduled Scans"
        subtitle={
          query ? `${shown.length} of ${schedules.length} schedules` : "Manage recurring scan automation"
        }
        actions={
          <>
            <SearchField
              label="Search schedules"
              placeholder="Search schedules..."
              value={search}
              onChange={setSearch}
            />
            {projects.size > 0 && (
              <Button onClick={() => setPicking(true)}>
                <Plus aria-hidden size={16} /> New schedule
              </Button>
            )}
          </>
        }
      />
      <PageBody className="max-w-3xl">
        <ScanActivity source={scanSourceOf(settings)} />
        {content()}
      </PageBody>
      {picking && (
        <ProjectPicker
          projects={[...projects.values()]}
          onClose={() => setPicking(false)}
          onPick={(project) => {
            setPicking(false);
            setForm({ projectId: project.id });
          }}
        />
      )}
      {form && (
        <ScheduleForm
          {...form}
          projectName={formProject?.name}
          keywords={formProject?.keywords}
          onClose={() => setForm(null)}
          onSaved={refetch}
        />
      )}
    </>
  );
}
