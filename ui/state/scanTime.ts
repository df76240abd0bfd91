import type { Scan } from "../api";

/** When a scan ended, else when it began, in milliseconds since the epoch; 0 when it has no readable time. */
export function scanTime(scan: Pick<Scan, "completed_at" | "started_at">): number {
  return Date.parse(scan.completed_at ?? scan.started_at ?? "") || 0;
}
