// Prints the figures of a benchmark run as one table, and fails when one misses its bound.
import { readFileSync } from "node:fs";
import process from "node:process";

const figures = readFileSync(process.argv[2], "utf8")
  .split("\n")
  .filter(Boolean)
  .map((line) => JSON.parse(line));

const holds = ({ measured, at_most = Infinity, at_least = -Infinity }) =>
  Number.isFinite(measured) && measured <= at_most && measured >= at_least;

const rows = [
  ["figure", "measured", "bound", ""],
  ...figures.map((figure) => [
    figure.name,
    figure.measured?.toFixed(2) ?? "none",
    "at_most" in figure ? `≤ ${figure.at_most}` : `≥ ${figure.at_least}`,
    holds(figure) ? "ok" : "MISSED",
  ]),
];
const width = Math.max(...rows.map(([name]) => name.length));
process.stdout.write("\n");
for (const [name, measured, bound, verdict] of rows) {
  process.stdout.write(`${name.padEnd(width)}  ${measured.padStart(9)}  ${bound.padEnd(8)}  ${verdict}\n`);
}
process.exitCode = figures.every(holds) ? 0 : 1;
