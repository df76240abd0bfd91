import { appendFileSync } from "node:fs";

export type Bound = { at_most: number } | { at_least: number };

/** Adds a row to the table that scripts/bench prints. Run on its own, a benchmark prints the row instead. */
export function reportFigure(name: string, measured: number, bound: Bound): void {
  const line = `${JSON.stringify({ name, measured, ...bound })}\n`;
  const file = process.env.KORVALUNE_FIGURES;
  if (file) appendFileSync(file, line);
  else process.stdout.write(line);
}

export function median(values: number[]): number {
  const middle = [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  if (middle === undefined) throw new Error("Nothing was measured");
  return middle;
}
