import { readFileSync, readdirSync } from "node:fs";

/** The proportional set size of one process, which counts its share of pages that others have too. */
export function ownMemoryKib(pid: number): number {
  return Number(/^Pss: +(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))?.[1]);
}
