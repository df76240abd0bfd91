import clsx from "clsx";
import { Copy, Trash2 } from "lucide-react";
import { memo, type ReactNode } from "react";
import { Link, useNavigate } from "react-router";
import type { Project, ProjectSummary } from "../../api";
import { Card, IconButton, MascotIcon, StatusDot } from "../../kit";
import { gridLabel } from "../../map/gridShapes";
import { formatMapRank, mapRankColor } from "../../map/rankColors";
import { RankThumbnail } from "../../map/RankThumbnail";
import { formatDate, formatSpacing } from "../../state";
import { projectPath } from "../paths";

const shownKeywords = 2;
const smallestShownChange = 0.05;
const chipClass = "rounded-md border border-dark-600 bg-dark-700/60 px-2 py-0.5 text-xs text-gray-300";

function StateBadge({ tone, children }: { tone: "sky" | "amber"; children: ReactNode }) {
  return (
    <span
      className={clsx(
        "flex shrink-0 items-center gap-1.5 rounded-full border px-2 py-0.5 text-[10px] font-bold uppercase tracking-widest",
        tone === "sky"
          ? "border-sky-500/30 bg-sky-500/10 text-sky-300"
          : "border-amber-500/30 bg-amber-500/10 text-amber-400",
      )}
    >
      {children}
    </span>
  );
}

function AvgRankChange({ change }: { change: number | null }) {
  if (change === null || Math.abs(change) < smallestShownChange) return null;
  const amount = Math.abs(change).toFixed(1);
  const improved = change < 0;
  return (
    <span
      title={`Average map rank ${improved ? "improved" : "declined"} by ${amount} since the previous scans`}
      className={clsx("font-mono font-semibold", improved ? "text-rank-top3" : "text-rank-bad")}
    >
      {improved ? "▲" : "▼"} {amount}
    </span>
  );
}

function Footer({ project, summary }: { project: Project; summary?: ProjectSummary }) {
  const lastScan = summary?.last_scan_at;
  const nextRun = summary?.next_run_at;
  return (
    <div className="flex flex-wrap items-baseline justify-between gap-x-3 border-t border-dark-700 px-5 py-3 text-xs leading-6 text-gray-400">
      {summary?.avg_rank == null ? (
        <span>Not scanned yet</span>
      ) : (
        <span className="flex items-baseline gap-2">
          Avg rank
          <span className="font-mono text-base font-bold" style={{ color: mapRankColor(summary.avg_rank) }}>
            {formatMapRank(summary.avg_rank)}
          </span>
          <AvgRankChange change={summary.avg_change} />
        </span>
      )}
      <span>
        {lastScan ? `Scanned ${formatDate(lastScan)}` : `Updated ${formatDate(project.updated_at)}`}
        {nextRun && ` · next ${formatDate(nextRun, { year: false })}`}
      </span>
    </div>
  );
}

interface ProjectCardProps {
  project: Project;
  summary?: ProjectSummary;
  isScanning: boolean;
  isQueued: boolean;
  onDuplicate(project: Project): void;
  onDelete(project: Project): void;
}

/** Drawn again only when one of its inputs changes, since the page redraws with every scan's progress. */
export const ProjectCard = memo(function ProjectCard({
  project,
  summary,
  isScanning,
  isQueued,
  onDuplicate,
  onDelete,
}: ProjectCardProps) {
  const navigate = useNavigate();
  const { name, keywords } = project;
  return (
    <Card
      hover
      // Only the pointer's hover is eased in: with many cards each frame of a transition costs the page a long
      // task, and a scan's start and end would take a third of a second of them.
      className={clsx(
        "group flex h-full flex-col !transition-none hover:!transition-all",
        isScanning && "!border-amber-500/50 ring-1 ring-amber-500/30",
      )}
      onClick={({ target }) => {
        if (!(target as Element).closest("a, button")) void navigate(projectPath(project.id));
      }}
    >
      <div className="flex flex-1 gap-4 p-5 pb-3">
        <div className="min-w-0 flex-1">
          {/* A long name takes the whole line, and its badges the next, rather than be cut beside them. */}
          <div className="flex flex-wrap items-center gap-x-2 gap-y-1">
            <h2
              className="line-clamp-2 min-w-0 max-w-full break-words font-display text-lg font-bold leading-snug text-white"
              title={name}
            >
              <Link
                to={projectPath(project.id)}
                className="rounded transition-colors group-hover:text-korva-400"
              >
                {name}
              </Link>
            </h2>
            {project.kind === "prospect" && <StateBadge tone="sky">Prospect</StateBadge>}
            {(isScanning || isQueued) && (
              <StateBadge tone="amber">
                <StatusDot pulsing={isScanning} /> {isScanning ? "Scanning" : "Queued"}
              </StateBadge>
            )}
          </div>
          <p className="truncate text-sm text-gray-400">{project.business_name}</p>
          <p className="mt-4 flex items-center gap-1.5 font-mono text-sm text-gray-300">
            <MascotIcon size={14} className="text-korva-500" />
            {gridLabel(project.grid_size, project.grid_shape)} • {formatSpacing(project.grid_spacing_meters)}
          </p>
          <div className="mt-3 flex gap-1.5">
            {keywords.slice(0, shownKeywords).map((keyword) => (
              <span key={keyword} className={`${chipClass} truncate`}>
                {keyword}
              </span>
            ))}
            {keywords.length > shownKeywords && (
              <span className={chipClass}>+{keywords.length - shownKeywords}</span>
            )}
          </div>
        </div>
        <div className="flex shrink-0 flex-col items-center gap-1">
          <div className="h-24 w-24">
            {project.last_scan_ranks?.length ? (
              <RankThumbnail
                ranks={project.last_scan_ranks}
                gridSize={project.grid_size}
                gridShape={project.grid_shape}
              />
            ) : (
              <div className="flex h-full items-center justify-center rounded-lg bg-dark-900 text-gray-600">
                <MascotIcon variant="resting" size={24} />
              </div>
            )}
          </div>
          <div className="flex gap-1 opacity-50 transition-opacity focus-within:opacity-100 group-hover:opacity-100">
            <IconButton
              label={`Duplicate project ${name}`}
              title="Duplicate project"
              icon={Copy}
              onClick={() => onDuplicate(project)}
            />
            <IconButton
              label={`Delete project ${name}`}
              title="Delete project"
              icon={Trash2}
              danger
              onClick={() => onDelete(project)}
            />
          </div>
        </div>
      </div>
      <Footer project={project} summary={summary} />
    </Card>
  );
});
