import { readFileSync, readdirSync } from "node:fs";

const ticksPerSecond = 100;

/** A program counts as idle this long after its start, when the web engine has let go of its first frames. */
export const settlingSeconds = 15;

/** A process and all below it. */
function processTree(pid: number): number[] {
  const children = readdirSync(`/proc/${pid}/task`).flatMap(
    (thread) => readFileSync(`/proc/${pid}/task/${thread}/children`, "utf8").match(/\d+/g) ?? [],
  );
  return [pid, ...children.map(Number).flatMap(processTree)];
}

/** The proportional set size of one process, which counts its share of pages that others have too. */
export function ownMemoryKib(pid: number): number {
  return Number(/^Pss: +(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))?.[1]);
}

function ownProcessorSeconds(pid: number): number {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const [user, system] = stat
    .slice(stat.lastIndexOf(")") + 2)
    .split(" ")
    .slice(11, 13);
  return (Number(user) + Number(system)) / ticksPerSecond;
}

/** The memory of a process and all below it, counting shared pages once. */
export function memoryKib(pid: number): number {
  return processTree(pid).reduce((sum, each) => sum + ownMemoryKib(each), 0);
}

/** The processor time that a process and all below it have used. */
export function processorSeconds(pid: number): number {
  return processTree(pid).reduce((sum, each) => sum + ownProcessorSeconds(each), 0);
}
