import clsx from "clsx";
import type { Schedule, ScheduleFrequency } from "../../api";
import { linkClass, StatusDot } from "../../kit";
import { formatClockTime, formatDate, weekdayName } from "../../state";

const frequencyLabels: Record<ScheduleFrequency, string> = {
  weekly: "Weekly",
  biweekly: "Every 2 weeks",
  monthly: "Monthly",
};

function scheduleSummary({ frequency, day_of_week, day_of_month, time_of_day }: Schedule): string {
  const day =
    frequency === "monthly"
      ? day_of_month !== null && `day ${day_of_month}`
      : day_of_week !== null && weekdayName(day_of_week, "short");
  return `${frequencyLabels[frequency]}${day ? ` · ${day}` : ""} ${formatClockTime(time_of_day)}`;
}

function scheduleState({ enabled, next_run_at: nextRun }: Schedule): string | null {
  if (!enabled) return "· paused";
  return Date.parse(nextRun ?? "") ? `· next ${formatDate(nextRun, { year: false })}` : null;
}

interface ScheduleChipsProps {
  schedules: Schedule[];
  /** Opens the form on a schedule, or for a new one. */
  onEdit(schedule?: Schedule): void;
}

export function ScheduleChips({ schedules, onEdit }: ScheduleChipsProps) {
  return (
    <div className="flex flex-1 flex-wrap items-center justify-end gap-2">
      {schedules.map((schedule) => (
        <button
          key={schedule.id}
          type="button"
          title="Edit schedule"
          className={clsx(
            "flex items-center gap-2 whitespace-nowrap rounded-full border border-dark-700 bg-dark-800 px-3 py-1.5 text-xs transition-colors hover:border-dark-600",
            schedule.enabled ? "text-gray-200" : "text-gray-500",
          )}
          onClick={() => onEdit(schedule)}
        >
          <StatusDot className={schedule.enabled ? "text-korva-500" : undefined} />
          {scheduleSummary(schedule)}
          <span className="-ml-1 text-gray-500">{scheduleState(schedule)}</span>
        </button>
      ))}
      <button type="button" className={`${linkClass} ml-1 whitespace-nowrap`} onClick={() => onEdit()}>
        {schedules.length > 0 ? "+ Add schedule" : "+ Schedule recurring scans"}
      </button>
    </div>
  );
}
