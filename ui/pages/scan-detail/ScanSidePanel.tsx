import { ChevronLeft, ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import { Button, StatusDot, useBusy } from "../../kit";
import { useScanContext, useStoredChoice } from "../../state";
import { ScanProgressBar, progressCount } from "../ScanProgressBar";
import { useTimeLeft } from "./timeLeft";

function LiveCard({ timeLeft }: { timeLeft: string | null }) {
  const scan = useScanContext();
  const [cancelling, runCancel] = useBusy();
  return (
    <section className="shrink-0 space-y-2.5 rounded-2xl border border-amber-500/30 bg-amber-500/5 p-4">
      <div className="flex items-center gap-2 text-sm font-semibold text-amber-400">
        <StatusDot pulsing />
        <h2>Scanning</h2>
        <span className="ml-auto font-mono">{progressCount(scan.progress)}</span>
      </div>
      <div>
        <p className="truncate font-semibold text-white">
          {scan.activeKeyword ?? scan.scanAllCurrentKeyword}
        </p>
        {scan.isScanningAll && (
          <p className="text-xs text-gray-400">
            Keyword {scan.scanAllCurrentIndex + 1} of {scan.scanAllTotalKeywords}
          </p>
        )}
      </div>
      <ScanProgressBar progress={scan.progress} />
      <div className="flex items-center justify-between gap-2">
        <span className="text-xs text-gray-400">{timeLeft}</span>
        <Button
          variant="danger"
          size="sm"
          disabled={cancelling}
          onClick={() => void runCancel(scan.cancelScan)}
        >
          {cancelling ? "Cancelling…" : scan.isScanningAll ? "Cancel all" : "Cancel scan"}
        </Button>
      </div>
    </section>
  );
}

interface ScanSidePanelProps {
  projectId: string;
  isScanning: boolean;
  viewsRunningScan: boolean;
  /** Stands aside for the map for a while, without changing what is remembered. */
  givesWay: boolean;
  /** Asked for by showing the panel while it stands aside. */
  onReclaim(): void;
  /** The list of competitors. */
  children: ReactNode;
}

export function ScanSidePanel(props: ScanSidePanelProps) {
  const { projectId, isScanning, viewsRunningScan, givesWay, onReclaim, children } = props;
  const { progress, lastScanFailure } = useScanContext();
  const timeLeft = useTimeLeft(progress);
  const [state, setState] = useStoredChoice("korvalune.scan.panel", ["open", "collapsed"], "open");
  const isOpen = state === "open" && !givesWay;
  const toggleLabel = isOpen ? "Hide competitors panel" : "Show competitors panel";
  const toggle = () => (givesWay ? onReclaim() : setState(isOpen ? "collapsed" : "open"));
  const Chevron = isOpen ? ChevronLeft : ChevronRight;

  return (
    <div
      className={`relative z-10 shrink-0 border-r border-dark-800 bg-dark-900 ${isOpen ? "w-80" : "w-10"}`}
    >
      <button
        type="button"
        aria-label={toggleLabel}
        title={toggleLabel}
        onClick={toggle}
        className="absolute -right-3 top-[18px] z-10 flex h-6 w-6 items-center justify-center rounded-full border border-dark-600 bg-dark-800 text-gray-400 transition-colors hover:text-white"
      >
        <Chevron aria-hidden size={14} />
      </button>
      {isOpen ? (
        <div className="flex h-full flex-col gap-3 overflow-y-auto p-4">
          {viewsRunningScan && <LiveCard timeLeft={timeLeft} />}
          {lastScanFailure?.projectId === projectId && !isScanning && (
            <section
              role="alert"
              className="shrink-0 rounded-2xl border border-rank-bad/30 bg-rank-bad/10 p-4"
            >
              <h2 className="text-sm font-semibold text-rank-bad">Last scan failed</h2>
              <p className="mt-1 break-words text-sm text-red-300">{lastScanFailure.message}</p>
            </section>
          )}
          {children}
        </div>
      ) : (
        <button
          type="button"
          aria-label={toggleLabel}
          tabIndex={-1}
          onClick={toggle}
          className="flex h-full w-full flex-col items-center gap-3 pt-16 text-gray-400 transition-colors hover:bg-dark-800 hover:text-white"
        >
          {viewsRunningScan && <StatusDot pulsing className="text-amber-400" />}
          <span className="text-xs font-semibold uppercase tracking-widest [writing-mode:vertical-rl]">
            Competitors
          </span>
        </button>
      )}
    </div>
  );
}
