import clsx from "clsx";
import { CalendarClock } from "lucide-react";
import { useEffect, useState } from "react";
import { toast } from "sonner";
import { ignoreFailure, invoke, type MissedScheduleInfo } from "../../api";
import { Button, useBusy } from "../../kit";
import { formatDate, missingValue, pluralCount, useEvent } from "../../state";

const localScanThreshold = 30;

const explanations = {
  one: "Korvalune was closed when it was due. Each schedule is back on its regular timing; run the missed one now to keep your history unbroken, or skip it.",
  many: "Korvalune was closed when they were due. Each schedule is back on its regular timing; run the missed ones now to keep your history unbroken, or skip them.",
};

function scanCount(missed: MissedScheduleInfo[]): number {
  return missed.reduce((sum, schedule) => sum + schedule.keyword_count, 0);
}

function summary({ keyword_count, scheduled_at, local }: MissedScheduleInfo): string {
  const date = formatDate(scheduled_at, { year: false, weekday: true });
  return [pluralCount(keyword_count, "keyword", "keywords"), date !== missingValue && date, !local && "API"]
    .filter(Boolean)
    .join(" · ");
}

/**
 * Offers to run or skip the scheduled scans that fell due while the program was closed, in a line or two above
 * every page; what they are, and why, is behind "Show".
 */
export function MissedSchedulesBanner() {
  const [missed, setMissed] = useState<MissedScheduleInfo[]>([]);
  const [busy, run] = useBusy();
  const [isOpen, setOpen] = useState(false);
  useEvent("missed-schedules", (waiting) => Array.isArray(waiting) && setMissed(waiting));
  useEffect(() => void invoke("get_missed_schedules").then(setMissed, ignoreFailure), []);
  if (missed.length === 0) return null;

  const total = scanCount(missed);
  const local = scanCount(missed.filter((schedule) => schedule.local));
  const scans = pluralCount(total, "scan", "scans");
  const manyLocal = local > localScanThreshold;

  async function runNow() {
    try {
      await invoke("run_missed_schedules", { scheduleIds: missed.map((schedule) => schedule.schedule_id) });
      setMissed([]);
      toast("Running missed scans", { description: `${scans} will start within a minute, one at a time.` });
    } catch (error) {
      console.error("Failed to run missed schedules:", error);
      toast.error("Couldn't start the missed scans");
    }
  }

  async function skip() {
    try {
      await invoke("dismiss_missed_schedules");
      setMissed([]);
    } catch (error) {
      console.error("Failed to dismiss missed schedules:", error);
      toast.error("Couldn't skip the missed scans");
    }
  }

  return (
    <div className="shrink-0 bg-dark-950 px-8 pt-3">
      <section
        aria-label="Missed scheduled scans"
        className="flex animate-fade-in-up flex-col gap-3 rounded-2xl border border-amber-500/40 bg-dark-800 px-4 py-2 text-sm text-gray-400 shadow-panel"
      >
        <div className="flex flex-wrap items-center gap-x-4 gap-y-1">
          <h2 className="flex items-center gap-2.5 whitespace-nowrap font-display text-base font-semibold text-white">
            <CalendarClock aria-hidden size={18} className="text-amber-400" />
            {pluralCount(missed.length, "scheduled scan was", "scheduled scans were")} missed
          </h2>
          <p className={clsx("min-w-[12rem] flex-1 truncate", manyLocal && "text-amber-400")}>
            Running now starts {scans}
            {local > 0 && local < total && ` (${local} local)`}, one at a time.
          </p>
          <div className="ml-auto flex gap-2">
            <Button size="sm" variant="ghost" aria-expanded={isOpen} onClick={() => setOpen(!isOpen)}>
              {isOpen ? "Hide" : "Show"}
            </Button>
            <Button size="sm" variant="secondary" disabled={busy} onClick={() => run(skip)}>
              Skip
            </Button>
            <Button size="sm" disabled={busy} onClick={() => run(runNow)}>
              Run now
            </Button>
          </div>
        </div>
        {isOpen && (
          <div className="flex flex-wrap items-start gap-x-6 gap-y-3 pb-2">
            <div className="flex min-w-[18rem] flex-1 flex-col gap-2">
              <p>{missed.length === 1 ? explanations.one : explanations.many}</p>
              {manyLocal && (
                <p className="text-amber-400">
                  That is more than {localScanThreshold} local scans in a day, so Korvalune will slow down to
                  protect your IP from Google Maps blocking.
                </p>
              )}
            </div>
            <ul className="max-h-40 w-[26rem] max-w-full divide-y divide-dark-700 overflow-y-auto rounded-xl border border-dark-700 bg-dark-900">
              {missed.map((schedule) => (
                <li key={schedule.schedule_id} className="flex items-center justify-between gap-3 px-3 py-2">
                  <span className="truncate text-gray-200">{schedule.project_name}</span>
                  <span className="shrink-0 font-mono text-xs">{summary(schedule)}</span>
                </li>
              ))}
            </ul>
          </div>
        )}
      </section>
    </div>
  );
}
