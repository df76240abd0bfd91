import { toast } from "sonner";
import { errorText, ignoreFailure, invoke, listen, type ScanProgress, type ScanQueueEvent } from "../../api";
import { createStore } from "../store";
import { appendLiveResult, pruneLiveResults } from "./liveResults";
import { idleScanState, noActiveScan, noOutcome, noProject, noRun, type ScanState } from "./scanState";

const nextKeywordPauseMs = 3000;
const adoptedScanLingerMs = 5000;

/** A Scan All: every keyword of a project, each started when the one before has completed. */
interface Run {
  projectId: string;
  projectName?: string;
  keywords: string[];
  /** The run's own scan; null between two keywords. Other scans may run in between and mean nothing to the run. */
  scanId: string | null;
}

/** Starts and cancels scans, and follows all scans through the back end's events, whoever started them. */
export class ScanTracker {
  readonly store = createStore(idleScanState);
  private run: Run | null = null;
  private startedHere: string | null = null;
  /** The newest final event, for a scan that ends before `start_scan` has answered with its id. */
  private lastEnding: ScanProgress | null = null;
  private readonly timers = new Set<ReturnType<typeof setTimeout>>();

  /** Follows the events until the returned function is called. */
  connect(): () => void {
    const releases = [
      listen("scan-progress", (progress) => this.onProgress(progress), "[ScanContext] scan-progress"),
      listen("scan-queued", (scan) => this.onQueued(scan), "[ScanContext] scan-queued"),
      listen("scan-dequeued", (scan) => this.onDequeued(scan), "[ScanContext] scan-dequeued"),
      listen(
        "scan-notice",
        ({ reason }) => toast.warning(`Falling back to local scans — ${reason}`),
        "[ScanContext] scan-notice",
      ),
    ];
    return () => {
      releases.forEach((release) => release());
      this.timers.forEach(clearTimeout);
      this.timers.clear();
    };
  }

  readonly startScan = (projectId: string, keyword: string, projectName?: string): Promise<string> =>
    this.launch(projectId, keyword, projectName, null);

  readonly startScanAll = async (
    projectId: string,
    keywords: string[],
    projectName?: string,
  ): Promise<void> => {
    const [first] = keywords;
    if (first === undefined) return;
    const run = { projectId, projectName, keywords, scanId: null };
    this.run = run;
    this.update({
      isScanningAll: true,
      scanAllCurrentIndex: 0,
      scanAllTotalKeywords: keywords.length,
      scanAllCurrentKeyword: first,
      activeProjectName: projectName ?? this.state.activeProjectName,
    });
    try {
      await this.launch(projectId, first, projectName, run);
    } catch (error) {
      console.error("[ScanContext] Scan All first launch failed:", error);
      this.endRun();
      throw error;
    }
  };

  /** Cancels the active scan and the rest of a Scan All. A refusal is shown, and then nothing changes. */
  readonly cancelScan = async (): Promise<void> => {
    const scanId = this.state.activeScanId;
    if (scanId) {
      if (!(await this.requestCancel("cancel_scan", scanId, "Failed to cancel scan"))) return;
      this.dropCancelled(scanId);
    }
    this.endRun();
  };

  readonly cancelQueuedScan = async (scanId: string): Promise<void> => {
    if (await this.requestCancel("cancel_queued_scan", scanId, "Failed to cancel queued scan"))
      this.dropCancelled(scanId);
  };

  private get state(): ScanState {
    return this.store.get();
  }

  private update(change: Partial<ScanState>): void {
    this.store.set({ ...this.state, ...change });
  }

  private after(delayMs: number, action: () => void): void {
    const timer = setTimeout(() => {
      this.timers.delete(timer);
      action();
    }, delayMs);
    this.timers.add(timer);
  }

  private async launch(projectId: string, keyword: string, projectName: string | undefined, run: Run | null) {
    this.update(noOutcome);
    const scanId = await invoke("start_scan", { projectId, keyword });
    this.startedHere = scanId;
    if (run) run.scanId = scanId;
    this.activate(scanId, projectId, keyword, projectName);
    if (this.lastEnding?.scan_id === scanId) this.onEnded(this.lastEnding);
    return scanId;
  }

  private activate(scanId: string, projectId: string, keyword: string, projectName?: string): void {
    const { progress, activeProjectId, activeProjectName } = this.state;
    this.update({
      activeScanId: scanId,
      activeProjectId: projectId,
      activeProjectName: projectName ?? (projectId === activeProjectId ? activeProjectName : null),
      activeKeyword: keyword,
      progress: progress?.scan_id === scanId ? progress : null,
    });
  }

  /** Whether the scan is gone from the back end, which includes one that it no longer knows. */
  private async requestCancel(
    command: "cancel_scan" | "cancel_queued_scan",
    scanId: string,
    failure: string,
  ) {
    try {
      await invoke(command, { scanId });
      return true;
    } catch (error) {
      console.error(`${failure}:`, error);
      if (error === "Scan not found") return true;
      toast.error("Couldn't cancel the scan", { description: errorText(error, "") });
      return false;
    }
  }

  private dropCancelled(scanId: string): void {
    const { activeScanId, activeProjectId, activeKeyword } = this.state;
    this.removeFromQueue(scanId);
    if (scanId === activeScanId && activeProjectId) {
      this.update({
        ...noActiveScan,
        lastScanEnded: {
          scanId,
          projectId: activeProjectId,
          keyword: activeKeyword ?? "",
          status: "cancelled",
        },
      });
      this.clearProject();
    }
    if (scanId === this.run?.scanId) this.endRun();
  }

  private removeFromQueue(scanId: string): void {
    this.update({ queuedScans: this.state.queuedScans.filter((scan) => scan.scan_id !== scanId) });
  }

  private onQueued(scan: ScanQueueEvent): void {
    const { queuedScans } = this.state;
    if (!queuedScans.some(({ scan_id }) => scan_id === scan.scan_id))
      this.update({ queuedScans: [...queuedScans, scan] });
  }

  private onDequeued(scan: ScanQueueEvent): void {
    // Without a project the event tells of a scan cancelled in the queue, of which no progress will ever come.
    if (scan.project_id === "") this.dropCancelled(scan.scan_id);
    else this.removeFromQueue(scan.scan_id);
  }

  private onProgress(progress: ScanProgress): void {
    const { scan_id: scanId, status } = progress;
    if (status === "running" && scanId !== this.state.activeScanId) this.adopt(progress);
    if (scanId === this.state.activeScanId) {
      this.update({
        progress,
        liveResultsMap: appendLiveResult(this.state.liveResultsMap, scanId, progress.current_result),
      });
    }
    if (status === "running" || status === "pending") return;
    this.lastEnding = progress;
    if (scanId === this.state.activeScanId || scanId === this.run?.scanId) this.onEnded(progress);
    // A page loaded while the scan ran may know of it from the store alone, and learns here that it is over.
    else if (!this.state.activeScanId && !this.run && this.state.lastScanEnded?.scanId !== scanId) {
      this.update({
        lastScanEnded: { scanId, projectId: progress.project_id, keyword: progress.keyword, status },
      });
    }
  }

  private adopt({ scan_id: scanId, project_id: projectId, keyword }: ScanProgress): void {
    this.update(noOutcome);
    this.activate(scanId, projectId, keyword);
    invoke("get_project", { id: projectId }).then((project) => {
      if (project && this.state.activeProjectId === projectId)
        this.update({ activeProjectName: project.name });
    }, ignoreFailure);
  }

  private onEnded({ scan_id: scanId, project_id: projectId, keyword, status, message }: ScanProgress): void {
    if (status === "failed" && message)
      this.update({ lastScanFailure: { scanId, projectId, keyword, message } });
    this.update({ lastScanEnded: { scanId, projectId, keyword, status } });
    if (scanId === this.state.activeScanId) this.update(noActiveScan);

    const { run } = this;
    if (run?.scanId === scanId) {
      if (status === "completed") this.advance(run);
      else this.endRun();
    } else if (run) {
      this.returnTo(run);
    } else if (scanId === this.startedHere) {
      this.clearProject();
    } else {
      this.after(adoptedScanLingerMs, () => this.clearProject());
    }
  }

  private advance(run: Run): void {
    const index = this.state.scanAllCurrentIndex + 1;
    const keyword = run.keywords[index];
    if (keyword === undefined) return this.endRun();
    run.scanId = null;
    this.update({ scanAllCurrentIndex: index, scanAllCurrentKeyword: keyword });
    this.after(nextKeywordPauseMs, () => {
      if (this.run !== run) return;
      this.launch(run.projectId, keyword, run.projectName, run).catch((error) => {
        console.error("[ScanContext] Scan All next-keyword launch failed:", error);
        this.endRun();
      });
    });
  }

  /** Shows the run again after another scan has had its turn. */
  private returnTo(run: Run): void {
    this.update({
      activeScanId: run.scanId,
      activeProjectId: run.projectId,
      activeProjectName: run.projectName ?? null,
      activeKeyword: this.state.scanAllCurrentKeyword,
    });
  }

  private endRun(): void {
    this.run = null;
    this.update(noRun);
    this.clearProject();
  }

  /** Forgets what was scanned last, unless something is being scanned again. */
  private clearProject(): void {
    if (this.state.activeScanId || this.run) return;
    this.update({ ...noProject, liveResultsMap: pruneLiveResults(this.state.liveResultsMap) });
  }
}
