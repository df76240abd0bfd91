import { useEffect, useRef, useState } from "react";
import type { ScanProgress } from "../../api";

const fewestPointsToJudgeBy = 3;

/** An estimate from the pace of the points done so far; null while there is too little to go by. */
export function timeLeftText(done: number, left: number, elapsedMs: number): string | null {
  if (left <= 0 || done < fewestPointsToJudgeBy || elapsedMs <= 0) return null;
  const estimateMs = (elapsedMs / done) * left;
  if (estimateMs < 50_000) return "under a minute left";
  return `about ${Math.round(estimateMs / 60_000)} min left`;
}

/** Counts only the points that this page has seen arrive, since it cannot know how long the others took. */
export function useTimeLeft(progress: ScanProgress | null): string | null {
  const baseline = useRef({ scanId: "", completed: 0, time: 0 });
  const [text, setText] = useState<string | null>(null);

  useEffect(() => {
    if (!progress) return setText(null);
    const { scan_id: scanId, completed, total } = progress;
    if (baseline.current.scanId !== scanId) baseline.current = { scanId, completed, time: Date.now() };
    const since = baseline.current;
    setText(timeLeftText(completed - since.completed, total - completed, Date.now() - since.time));
  }, [progress]);

  return text;
}
