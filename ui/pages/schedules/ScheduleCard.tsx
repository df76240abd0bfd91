import clsx from "clsx";
import { Clock, Pause, Pencil, Play, Repeat, Tags, Trash2, type LucideIcon } from "lucide-react";
import { Link } from "react-router";
import type { Project, Schedule } from "../../api";
import { Badge, Button, Card, IconButton } from "../../kit";
import { formatDateTime } from "../../state";
import { frequencyLabel, keywordsText, timingText } from "./scheduleText";

function Fact({ icon: Icon, text }: { icon: LucideIcon; text: string }) {
  return (
    <span className="flex items-center gap-1.5">
      <Icon aria-hidden size={14} className="text-gray-500" />
      {text}
    </span>
  );
}

function RunTime({ label, text }: { label: string; text: string }) {
  return (
    <span>
      {label} <span className="text-gray-200">{text}</span>
    </span>
  );
}

interface ScheduleCardProps {
  schedule: Schedule;
  project: Project | undefined;
  /** The schedule, of all on the page, that is being started. */
  startingId: string | null;
  onRun(): void;
  onToggle(): void;
  onEdit(): void;
  onDelete(): void;
}

export function ScheduleCard({
  schedule,
  project,
  startingId,
  onRun,
  onToggle,
  onEdit,
  onDelete,
}: ScheduleCardProps) {
  const { enabled, scan_type, api_mode, next_run_at, last_run_at } = schedule;
  return (
    <Card
      role="listitem"
      variant="flat"
      className={clsx("flex items-center gap-6 p-5", enabled ? "!border-dark-700" : "opacity-60")}
    >
      <div className="flex min-w-0 flex-1 flex-col gap-2">
        <div className="flex items-center gap-2">
          {project ? (
            <Link
              to={`/project/${project.id}`}
              className="mr-1 truncate rounded font-display font-semibold text-white transition-colors hover:text-korva-400"
            >
              {project.name}
            </Link>
          ) : (
            <span className="mr-1 italic text-gray-400">Unknown Project</span>
          )}
          <Badge size="sm" variant={enabled ? "success" : "default"}>
            {enabled ? "Active" : "Paused"}
          </Badge>
          {scan_type === "dataforseo" && (
            <Badge size="sm" variant="info">
              {api_mode ? `API · ${api_mode}` : "API"}
            </Badge>
          )}
          {scan_type === "native" && <Badge size="sm">Local</Badge>}
        </div>
        <p className="flex flex-wrap gap-x-5 gap-y-1 text-sm text-gray-300">
          <Fact icon={Repeat} text={frequencyLabel(schedule.frequency)} />
          <Fact icon={Clock} text={timingText(schedule)} />
          <Fact icon={Tags} text={keywordsText(schedule)} />
        </p>
        <p className="flex flex-wrap gap-x-5 font-mono text-xs text-gray-400">
          <RunTime label="Next:" text={formatDateTime(next_run_at, { year: false })} />
          <RunTime
            label="Last:"
            text={last_run_at ? formatDateTime(last_run_at, { year: false }) : "Never"}
          />
        </p>
      </div>
      <div className="flex items-center gap-1">
        <Button
          variant="secondary"
          size="sm"
          className="mr-1"
          title={enabled ? "Run now (the regular timing is kept)" : "Resume this schedule to run it"}
          disabled={!enabled || startingId !== null}
          onClick={onRun}
        >
          {startingId === schedule.id ? "Starting..." : "Run now"}
        </Button>
        <IconButton
          label={enabled ? "Pause schedule" : "Resume schedule"}
          icon={enabled ? Pause : Play}
          onClick={onToggle}
        />
        <IconButton label="Edit schedule" icon={Pencil} onClick={onEdit} />
        <IconButton label="Delete schedule" icon={Trash2} danger onClick={onDelete} />
      </div>
    </Card>
  );
}
