import clsx from "clsx";
import { Trash2 } from "lucide-react";
import type { MouseEvent } from "react";
import { IconButton } from "../../../kit";
import { formatSpacing } from "../../../state";
import { formatShare, scanDateAndTime, scanDateTime, sourceLabel } from "./historyLabels";
import type { KeywordSummary } from "./keywordSummaries";
import { HistoryTag, MapRankValue, RankChange, runKindLabels, ShowEarlier, useShownCount } from "./marks";
import { runKind } from "./runs";
import type { RankComparison, RankedScan } from "./scanRows";

export interface ScanRowControls {
  selectedIds: ReadonlySet<string>;
  /** The spacing that the project uses now. */
  spacingMeters: number;
  onToggleSelected(scanId: string): void;
  onOpenScan(scanId: string): void;
  onDeleteScan(scanId: string): void;
}

/** For a cell whose controls must not also act on their row. */
export const keepFromRow = (event: MouseEvent) => event.stopPropagation();

function ScanTags({ scan, spacingMeters }: { scan: RankedScan; spacingMeters: number }) {
  const kind = runKind(scan.origin);
  const spacing = scan.grid_spacing_meters;
  return (
    <div className="flex gap-1.5">
      <HistoryTag>{sourceLabel(scan)}</HistoryTag>
      {kind && kind !== "manual" && <HistoryTag>{runKindLabels[kind]}</HistoryTag>}
      {spacing !== null && spacing !== spacingMeters && (
        <HistoryTag tone="warn" title="Ran on a different grid spacing than the project uses now">
          <span className="normal-case">{formatSpacing(spacing)}</span>
        </HistoryTag>
      )}
    </div>
  );
}

interface ScanRowProps {
  scan: RankedScan;
  change: RankComparison;
  controls: ScanRowControls;
}

function ScanRow({ scan, change, controls }: ScanRowProps) {
  const [date, time] = scanDateAndTime(scan);
  return (
    <tr
      key={scan.id}
      tabIndex={0}
      className="cursor-pointer whitespace-nowrap bg-dark-900/70 text-sm !ring-inset !ring-offset-0 hover:bg-dark-700/50 [&>td]:px-2 [&>td]:py-1.5"
      onClick={() => controls.onOpenScan(scan.id)}
      onKeyDown={(event) => {
        if (event.key === "Enter" && event.target === event.currentTarget) controls.onOpenScan(scan.id);
      }}
    >
      <td onClick={keepFromRow}>
        <input
          type="checkbox"
          aria-label={`Select the ${scanDateTime(scan)} scan`}
          className="mx-auto block h-4 w-4 cursor-pointer"
          checked={controls.selectedIds.has(scan.id)}
          onChange={() => controls.onToggleSelected(scan.id)}
        />
      </td>
      <td className="whitespace-normal text-gray-200">
        <span className="whitespace-nowrap">{date}</span> <span className="whitespace-nowrap">{time}</span>
      </td>
      <td className="text-right">
        <MapRankValue rank={scan.mapRank} />
      </td>
      <td className="text-right">
        <RankChange {...change} />
      </td>
      <td className="text-right font-mono text-gray-400">{formatShare(scan.found_pct)}</td>
      <td className="text-right font-mono text-gray-400">{formatShare(scan.top3_pct)}</td>
      <td className="!pl-4">
        <ScanTags scan={scan} spacingMeters={controls.spacingMeters} />
      </td>
      <td className="font-mono text-gray-400">{scan.cost_usd ? `$${scan.cost_usd.toFixed(3)}` : ""}</td>
      <td onClick={keepFromRow}>
        <div className="flex justify-end">
          <IconButton
            label="Delete scan"
            icon={Trash2}
            danger
            onClick={() => controls.onDeleteScan(scan.id)}
          />
        </div>
      </td>
    </tr>
  );
}

/** The keyword table's headings do not all fit a single scan: its scans have headings of their own. */
const scanHeadings = [
  { heading: "" },
  { heading: "Scanned" },
  { heading: "Map rank", isFigure: true },
  { heading: "Change", isFigure: true },
  { heading: "Found", isFigure: true },
  { heading: "Top 3", isFigure: true },
  { heading: "Source", className: "!pl-4" },
  { heading: "Cost" },
  { heading: "" },
];

function ScanHeadings({ keyword }: { keyword: string }) {
  return (
    <tr
      aria-label={`Scans for ${keyword}`}
      className="bg-dark-900/70 text-[11px] uppercase tracking-wider text-gray-500 [&>th]:px-2 [&>th]:pb-1 [&>th]:pt-2"
    >
      {scanHeadings.map(({ heading, isFigure, className }, index) => (
        <th
          key={index}
          scope="col"
          className={clsx("font-semibold", isFigure ? "text-right" : "text-left", className)}
        >
          {heading}
        </th>
      ))}
    </tr>
  );
}

/**
 * A keyword's scans, newest first, as rows of the keyword table that fill its columns under headings of their
 * own: the newest few at first, and older ones on demand, so that a long history opens as quickly as a short one.
 */
export function KeywordScanRows({
  summary,
  controls,
}: {
  summary: KeywordSummary;
  controls: ScanRowControls;
}) {
  const { history, changes } = summary;
  const [count, showMore] = useShownCount();
  const oldestShown = Math.max(0, history.length - count);
  const rows = history
    .slice(oldestShown)
    .map((scan, index) => (
      <ScanRow key={scan.id} scan={scan} change={changes[oldestShown + index]!} controls={controls} />
    ));
  return (
    <>
      <ScanHeadings keyword={summary.keyword} />
      {rows.reverse()}
      {oldestShown > 0 && (
        <tr className="bg-dark-900/70">
          {/* The whole width of the keyword table, whose nine columns the scans' rows fill. */}
          <td colSpan={9} className="px-2 py-1.5 text-center">
            <ShowEarlier hidden={oldestShown} one="earlier scan" many="earlier scans" onShow={showMore} />
          </td>
        </tr>
      )}
    </>
  );
}
