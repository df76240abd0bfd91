import { useCallback, useMemo, useState } from "react";
import { Link, useParams } from "react-router";
import { invoke, type Project, type Schedule } from "../../api";
import { Button, linkClass, PageBody, PageHeader, StatusDot } from "../../kit";
import { formatCoordinates } from "../../map/geometry";
import { gridLabel } from "../../map/gridShapes";
import {
  formatSpacing,
  useEvent,
  useLoader,
  useOpeningLoadAhead,
  useScanContext,
  useScanSelection,
} from "../../state";
import { liveScanId, scanPath } from "../paths";
import { EditProjectButton } from "../project-form/EditProjectButton";
import { BusinessLine, ProjectGate, type ProjectPageProps } from "../ProjectGate";
import { progressCount, ScanProgressBar } from "../ScanProgressBar";
import { ScheduleForm } from "../schedules/ScheduleForm";
import { HistoryCard } from "./HistoryCard";
import { ScanButtons } from "./ScanButtons";
import { ScheduleChips } from "./ScheduleChips";
import { StatCards } from "./StatCards";
import { dashboardLoadKey, loadDashboard, useScanHistory } from "./useScanHistory";
import { useScanStarter } from "./useScanStarter";

function useProjectSchedules(projectId: string) {
  const load = useCallback(
    () =>
      invoke("get_project_schedules", { projectId }).catch((error) => {
        console.error("Failed to load schedules:", error);
        return [];
      }),
    [projectId],
  );
  const { data: schedules, refetch } = useLoader<Schedule[]>(load, [], "Failed to load schedules");
  useEvent("schedule-advanced", (advance) => advance.project_id === projectId && void refetch());
  const [nextRunAt] = schedules.flatMap(({ enabled, next_run_at }) => (enabled && next_run_at) || []).sort();
  return { schedules, nextRunAt, reloadSchedules: refetch };
}

function Subtitle({ project }: { project: Project }) {
  const grid = gridLabel(project.grid_size, project.grid_shape);
  return (
    <>
      <BusinessLine project={project} />
      <span className="block truncate text-xs text-gray-500">
        {grid} · {formatSpacing(project.grid_spacing_meters)} · {formatCoordinates(project, 4)}
      </span>
    </>
  );
}

function RunningCard({ projectId }: { projectId: string }) {
  const scan = useScanContext();
  const keyword = (scan.activeScanId && scan.activeKeyword) || scan.scanAllCurrentKeyword;
  return (
    <section className="flex items-center gap-6 rounded-2xl border border-amber-500/30 bg-amber-500/5 px-5 py-3">
      <div className="min-w-0 flex-1 space-y-2">
        <div className="flex items-center gap-2 text-sm text-amber-400">
          <StatusDot pulsing />
          <p className="flex-1 truncate">
            Scanning <span className="font-semibold text-white">{keyword}</span>
            {scan.isScanningAll &&
              ` · keyword ${scan.scanAllCurrentIndex + 1} of ${scan.scanAllTotalKeywords}`}
          </p>
          <span className="font-mono font-semibold">{progressCount(scan.progress)}</span>
        </div>
        <ScanProgressBar progress={scan.progress} />
      </div>
      <Link to={scanPath(projectId, liveScanId)} className={linkClass}>
        View live scan →
      </Link>
      <Button variant="danger" size="sm" onClick={scan.cancelScan}>
        {scan.isScanningAll ? "Cancel all" : "Cancel scan"}
      </Button>
    </section>
  );
}

function Dashboard({ project, reloadProject }: ProjectPageProps) {
  const { activeProjectId, activeScanId, isScanningAll } = useScanSelection(
    ({ activeProjectId, activeScanId, isScanningAll }) => ({ activeProjectId, activeScanId, isScanningAll }),
  );
  const history = useScanHistory(project);
  const starter = useScanStarter(project);
  const { schedules, nextRunAt, reloadSchedules } = useProjectSchedules(project.id);
  const [scheduleForm, setScheduleForm] = useState<{ existing?: Schedule } | null>(null);
  const isScanning = activeProjectId === project.id && (activeScanId !== null || isScanningAll);

  return (
    <>
      <PageHeader
        title={project.name}
        subtitle={<Subtitle project={project} />}
        actions={<EditProjectButton project={project} onSaved={reloadProject} />}
      />
      <PageBody className="max-w-[110rem] space-y-5">
        {isScanning ? (
          <RunningCard projectId={project.id} />
        ) : (
          <div className="flex items-center gap-6">
            <ScanButtons keywords={project.keywords} starter={starter} />
            <ScheduleChips schedules={schedules} onEdit={(existing) => setScheduleForm({ existing })} />
          </div>
        )}
        <StatCards history={history} nextRunAt={nextRunAt} />
        <HistoryCard project={project} history={history} starter={starter} />
      </PageBody>
      {scheduleForm && (
        <ScheduleForm
          projectId={project.id}
          projectName={project.name}
          keywords={project.keywords}
          existing={scheduleForm.existing}
          onClose={() => setScheduleForm(null)}
          onSaved={reloadSchedules}
        />
      )}
    </>
  );
}

/** One project's home: starting scans, its schedules, its figures and its scan history. */
export function ProjectDashboardPage() {
  const { id } = useParams();
  // The history is asked for beside the project, so that a long one is not first waited for after it.
  const loadHistory = useMemo(() => (id ? () => loadDashboard(id) : null), [id]);
  useOpeningLoadAhead(id && dashboardLoadKey(id), loadHistory);
  return <ProjectGate page={Dashboard} backLabel="Back to Projects" />;
}
