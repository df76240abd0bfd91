import type { ScanProgress } from "../api";

export function progressCount(progress: ScanProgress | null): string {
  return progress ? `${progress.completed}/${progress.total}` : "Starting…";
}

export function ScanProgressBar({ progress }: { progress: ScanProgress | null }) {
  const percent = progress?.total ? Math.round((progress.completed / progress.total) * 100) : 0;
  return (
    <div
      role="progressbar"
      aria-label="Scan progress"
      aria-valuenow={percent}
      className="h-1.5 overflow-hidden rounded-full bg-dark-700"
    >
      <div
        className="h-full rounded-full bg-amber-400 transition-[width] duration-300"
        style={{ width: `${percent}%` }}
      />
    </div>
  );
}
