// The small pieces that the three views of the history share.

import clsx from "clsx";
import { ChevronRight } from "lucide-react";
import { useState, type MouseEvent, type ReactNode } from "react";
import { formatMapRank, mapRankColor, notFoundRank, rankColor } from "../../../map/rankColors";
import { Button } from "../../../kit";
import { missingValue, pluralCount } from "../../../state";
import { scanDate, sourceLabel } from "./historyLabels";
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
      style={{ color: mapRankColor(rank) }}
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

/** How many of a long list's newest items are shown at first, and how many more each "Show" adds. */
export const shownAtOnce = 30;

/** How many of a list's newest items are shown, and what shows more of them. */
export function useShownCount(): [number, () => void] {
  const [count, setCount] = useState(shownAtOnce);
  return [count, () => setCount(count + shownAtOnce)];
}

/** Shows more of the older items that a list leaves out, such as "Show 30 of 70 earlier scans". */
export function ShowEarlier(props: { hidden: number; one: string; many: string; onShow(): void }) {
  const { hidden, one, many, onShow } = props;
  if (hidden <= 0) return null;
  const next = Math.min(hidden, shownAtOnce);
  const label =
    next === hidden ? pluralCount(hidden, one, many) : `${next} of ${pluralCount(hidden, one, many)}`;
  return (
    <Button variant="ghost" size="sm" onClick={onShow}>
      Show {label}
    </Button>
  );
}

export function HistoryNotice({ children }: { children: ReactNode }) {
  return <p className="py-12 text-center text-sm text-gray-400">{children}</p>;
}

const sparkline = { width: 80, height: 26, margin: 3, hoverRadius: 5 };

/**
 * A keyword's ranks on one scale for all keywords: rank 1 at the top, not found at the bottom. However long the
 * history, it draws one line and two circles: the point nearest the pointer carries the tooltip.
 */
export function RankSparkline({ history }: { history: RankedScan[] }) {
  const { width, height, margin, hoverRadius } = sparkline;
  const [hovered, setHovered] = useState<number | null>(null);
  if (history.length < 2) return <span className="text-xs text-gray-500">{missingValue}</span>;
  const step = (width - 2 * margin) / (history.length - 1);
  // To a tenth of a pixel, without the cost of formatting each number as a fixed-point text.
  const tenths = (pixels: number) => Math.round(pixels * 10) / 10;
  const xOf = (index: number) => tenths(margin + step * index);
  const yOf = ({ mapRank }: RankedScan) =>
    tenths(margin + ((Math.min(mapRank, notFoundRank) - 1) / (notFoundRank - 1)) * (height - 2 * margin));
  const last = history.at(-1)!;
  const pointed = hovered === null ? null : history[Math.min(hovered, history.length - 1)]!;

  function pointAt({ clientX, currentTarget }: MouseEvent<SVGRectElement>) {
    const offset = clientX - currentTarget.getBoundingClientRect().left - hoverRadius;
    setHovered(Math.min(history.length - 1, Math.max(0, Math.round((offset - margin) / step))));
  }

  return (
    <svg
      role="img"
      aria-label="Rank trend"
      width={width}
      height={height}
      className="shrink-0 overflow-visible"
    >
      <polyline
        points={history.map((scan, index) => `${xOf(index)},${yOf(scan)}`).join(" ")}
        fill="none"
        stroke="#4B5563"
        strokeWidth={1.5}
        strokeLinejoin="round"
      />
      <circle cx={xOf(history.length - 1)} cy={yOf(last)} r={3} fill={rankColor(last.mapRank)} />
      <rect
        x={-hoverRadius}
        y={-hoverRadius}
        width={width + 2 * hoverRadius}
        height={height + 2 * hoverRadius}
        fill="transparent"
        onMouseMove={pointAt}
        onMouseLeave={() => setHovered(null)}
      >
        {pointed && (
          <title>{`${scanDate(pointed)} · ${formatMapRank(pointed.mapRank)} · ${sourceLabel(pointed)}`}</title>
        )}
      </rect>
    </svg>
  );
}
