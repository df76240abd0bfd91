import { useState } from "react";
import type { ScanProgress } from "../../api";

const fewestPointsToJudgeBy = 3;

/** An estimate from the pace of the points done so far; null while there is too little to go by. */
export function timeLeftText(done: number, left: number, elapsedMs: number): string | null {
  if (left <= 0 || done < fewestPointsToJudgeBy || elapsedMs <= 0) return null;
  const estimateMs = (elapsedMs / done) * left;
  if (estimateMs < 50_000) return "under a minute left";
  return `about ${Math.round(estimateMs / 60_000)} min left`;
}

interface Baseline {
  scanId: string;
  completed: number;
  time: number;
}

/**
 * Counts only the points that this page has seen arrive, since it cannot know how long the others took. Worked out
 * as the page is drawn: a state set after each progress would draw the page twice for every point, and a burst of
 * points would pile those second drawings up beyond what React allows.
 */
export function useTimeLeft(progress: ScanProgress | null): string | null {
  const [baseline, setBaseline] = useState<Baseline | null>(null);
  if (progress && baseline?.scanId !== progress.scan_id)
    setBaseline({ scanId: progress.scan_id, completed: progress.completed, time: Date.now() });
  if (!progress || baseline?.scanId !== progress.scan_id) return null;
  const { completed, total } = progress;
  return timeLeftText(completed - baseline.completed, total - completed, Date.now() - baseline.time);
}
