import { ChevronRight, X } from "lucide-react";
import { Link } from "react-router";
import { IconButton, Spinner, StatusDot } from "../../kit";
import { useScanSelection, type ScanContextValue } from "../../state";

function liveScan(scans: ScanContextValue) {
  const { activeScanId, activeProjectId, activeProjectName, activeKeyword, progress, isScanningAll } = scans;
  const { scanAllCurrentKeyword, scanAllCurrentIndex, scanAllTotalKeywords } = scans;
  return {
    activeScanId,
    activeProjectId,
    activeProjectName,
    activeKeyword,
    progress,
    isScanningAll,
    scanAllCurrentKeyword,
    scanAllCurrentIndex,
    scanAllTotalKeywords,
  };
}

/** The keyword and the count behind it, kept apart so that a long keyword cannot push the count out of sight. */
function scanDetail(scans: ReturnType<typeof liveScan>): [keyword: string, count?: string] {
  const { progress } = scans;
  if (scans.isScanningAll)
    return [
      scans.scanAllCurrentKeyword,
      `${scans.scanAllCurrentIndex + 1}/${scans.scanAllTotalKeywords} keywords`,
    ];
  if (progress)
    return [
      scans.activeKeyword || progress.keyword || "keyword",
      `${progress.completed}/${progress.total} points`,
    ];
  return ["Starting..."];
}

export function LiveScanCard() {
  const scans = useScanSelection(liveScan);
  if (!scans.activeScanId || !scans.activeProjectId) return null;

  const [keyword, count] = scanDetail(scans);
  return (
    <Link
      to={`/project/${scans.activeProjectId}/scan/live`}
      className="flex items-center gap-1 rounded-xl border border-amber-500/20 bg-amber-500/10 py-2 pl-3 pr-2 text-amber-400 transition-colors hover:bg-amber-500/20"
    >
      <div className="min-w-0 flex-1">
        <p className="flex items-center gap-2 text-xs font-semibold uppercase tracking-wider">
          <Spinner size={12} /> Scanning
        </p>
        <p className="mt-0.5 truncate text-sm font-medium text-white">
          {scans.activeProjectName ?? "Project"}
        </p>
        <p className="flex font-mono text-xs text-amber-300">
          <span className="truncate">{keyword}</span>
          {count && <span className="whitespace-pre"> • {count}</span>}
        </p>
      </div>
      <ChevronRight aria-hidden size={16} className="shrink-0" />
    </Link>
  );
}

export function QueueCard() {
  const { queuedScans, cancelQueuedScan } = useScanSelection(({ queuedScans, cancelQueuedScan }) => ({
    queuedScans,
    cancelQueuedScan,
  }));
  if (queuedScans.length === 0) return null;

  return (
    <section className="rounded-xl border border-dark-700 bg-dark-900 pb-1 pt-2">
      <h2 className="px-3 text-xs font-semibold uppercase tracking-wider text-gray-400">
        Queued ({queuedScans.length})
      </h2>
      <ul className="max-h-24 overflow-y-auto py-1">
        {queuedScans.map((scan) => (
          <li key={scan.scan_id} className="group flex items-center gap-2 pl-3 pr-2 text-xs text-gray-300">
            <StatusDot className="scale-75 text-amber-400" />
            <span className="flex-1 truncate">{scan.keyword}</span>
            <IconButton
              label="Remove from queue"
              icon={X}
              danger
              className="!p-0.5 opacity-0 focus:opacity-100 group-hover:opacity-100"
              onClick={() => cancelQueuedScan(scan.scan_id)}
            />
          </li>
        ))}
      </ul>
    </section>
  );
}
