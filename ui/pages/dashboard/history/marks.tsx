// The small pieces that the three views of the history share.

import clsx from "clsx";
import { ChevronRight } from "lucide-react";
import type { ReactNode } from "react";
import { absentColor, notFoundRank, rankColor } from "../../../map/rankColors";
import { missingValue } from "../../../state";
import { formatMapRank, scanDate, sourceLabel } from "./historyLabels";
import type { RunKind } from "./runs";
import { movementOf, type RankComparison, type RankedScan } from "./scanRows";

export const runKindLabels: Record<RunKind, string> = {
  scheduled: "Scheduled",
  agent: "Agent",
  manual: "Manual",
};

export function MapRankValue({ rank, className }: { rank: number | null; className?: string }) {
  return (
    <span
      className={clsx("whitespace-nowrap font-mono font-bold tabular-nums", className)}
      style={{ color: rank === null ? absentColor : rankColor(rank) }}
    >
      {formatMapRank(rank)}
    </span>
  );
}

const tagTones = {
  neutral: "bg-dark-700 text-gray-400",
  warn: "bg-amber-500/10 text-amber-400",
  active: "animate-pulse bg-amber-500/10 text-amber-400",
};

export function HistoryTag(props: { tone?: keyof typeof tagTones; title?: string; children: ReactNode }) {
  const { tone = "neutral", ...rest } = props;
  return (
    <span
      className={clsx(
        "inline-block whitespace-nowrap rounded px-1.5 py-0.5 text-[10px] font-bold uppercase leading-4 tracking-wider",
        tagTones[tone],
      )}
      {...rest}
    />
  );
}

const movementMarks = {
  improved: { arrow: "▲", verb: "Improved", look: "border-transparent bg-rank-top3/10 text-rank-top3" },
  declined: { arrow: "▼", verb: "Dropped", look: "border-rank-bad/40 text-rank-bad" },
};

export function RankChange({ delta, gridChanged }: RankComparison) {
  const markClass =
    "inline-block min-w-[3.5rem] whitespace-nowrap rounded-md px-1.5 py-0.5 text-center font-mono text-xs";
  if (gridChanged) {
    return (
      <HistoryTag
        tone="warn"
        title="The grid changed since the previous scan, so the ranks aren't directly comparable"
      >
        Grid changed
      </HistoryTag>
    );
  }
  if (delta === null) {
    return (
      <span
        title="No earlier scan on the same grid and source to compare with"
        className={`${markClass} text-gray-500`}
      >
        {missingValue}
      </span>
    );
  }
  const movement = movementOf(delta);
  if (movement === "unchanged") return <span className={`${markClass} text-gray-400`}>0.0</span>;
  const { arrow, verb, look } = movementMarks[movement];
  const amount = Math.abs(delta).toFixed(1);
  return (
    <span title={`${verb} by ${amount} positions`} className={`${markClass} border font-semibold ${look}`}>
      {arrow} {amount}
    </span>
  );
}

export function Chevron({ isOpen }: { isOpen: boolean }) {
  return (
    <ChevronRight
      aria-hidden
      size={16}
      className={clsx("shrink-0 text-gray-400 transition-transform", isOpen && "rotate-90")}
    />
  );
}

export function HistoryNotice({ children }: { children: ReactNode }) {
  return <p className="py-12 text-center text-sm text-gray-400">{children}</p>;
}

const sparkline = { width: 112, height: 26, margin: 3 };

/** A keyword's ranks on one scale for all keywords: rank 1 at the top, not found at the bottom. */
export function RankSparkline({ history }: { history: RankedScan[] }) {
  const { width, height, margin } = sparkline;
  if (history.length < 2) return <span className="text-xs text-gray-500">{missingValue}</span>;
  const points = history.map((scan, index) => ({
    scan,
    x: (margin + ((width - 2 * margin) * index) / (history.length - 1)).toFixed(1),
    y: (
      margin +
      ((Math.min(scan.mapRank, notFoundRank) - 1) / (notFoundRank - 1)) * (height - 2 * margin)
    ).toFixed(1),
  }));
  const last = points.at(-1)!;
  return (
    <svg
      role="img"
      aria-label="Rank trend"
      width={width}
      height={height}
      className="shrink-0 overflow-visible"
    >
      <polyline
        points={points.map(({ x, y }) => `${x},${y}`).join(" ")}
        fill="none"
        stroke="#4B5563"
        strokeWidth={1.5}
        strokeLinejoin="round"
      />
      <circle cx={last.x} cy={last.y} r={3} fill={rankColor(last.scan.mapRank)} />
      {points.map(({ scan, x, y }) => (
        <circle key={scan.id} cx={x} cy={y} r={5} fill="transparent">
          <title>{`${scanDate(scan)} · ${formatMapRank(scan.mapRank)} · ${sourceLabel(scan)}`}</title>
        </circle>
      ))}
    </svg>
  );
}
