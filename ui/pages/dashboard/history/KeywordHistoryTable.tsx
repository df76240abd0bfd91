import clsx from "clsx";
import { Button } from "../../../kit";
import { missingValue, pluralCount } from "../../../state";
import { formatShare, relativeAge, scanDate } from "./historyLabels";
import { keepFromRow, KeywordScanRows, type ScanRowControls } from "./KeywordScanRows";
import type { KeywordSummary } from "./keywordSummaries";
import { Chevron, HistoryTag, MapRankValue, RankChange, RankSparkline } from "./marks";
import type { RankedScan } from "./scanRows";

export const queueIsBusyHint = "A scan is already in the queue";

export interface KeywordControls extends ScanRowControls {
  expandedKeywords: readonly string[];
  canScan: boolean;
  now: number;
  onToggleExpanded(keyword: string): void;
  onScanKeyword(keyword: string): void;
}

interface RowProps {
  summary: KeywordSummary;
  controls: KeywordControls;
}

const rowClass = "border-t border-dark-700 [&>td]:px-2 [&>td]:py-2.5";
const rowButtonClass = "!rounded-lg !px-2.5 !py-1 !text-xs";

const columns = [
  { heading: "Keyword" },
  { heading: "Map rank", isFigure: true },
  { heading: "Change", isFigure: true },
  { heading: "Found", isFigure: true, title: "Share of grid points where the business appears" },
  { heading: "Top 3", isFigure: true, title: "Share of grid points ranked 1 to 3" },
  { heading: "Trend" },
  { heading: "Last scanned" },
];

function ScanButton({ summary, controls, label }: RowProps & { label: string }) {
  const { keyword, archived, active, state } = summary;
  if (archived || active) return null;
  return (
    <Button
      variant={state === "never" ? "primary" : "secondary"}
      className={rowButtonClass}
      disabled={!controls.canScan}
      title={controls.canScan ? `Scan "${keyword}" now` : queueIsBusyHint}
      onClick={() => controls.onScanKeyword(keyword)}
    >
      {label}
    </Button>
  );
}

function KeywordName({ keyword, history, archived, active }: KeywordSummary) {
  return (
    <div className="flex min-w-[6rem] flex-wrap items-center gap-x-2">
      <span className="max-w-xs break-words font-medium">{keyword}</span>
      {history.length > 0 && (
        <span className="whitespace-nowrap text-xs text-gray-500">
          {pluralCount(history.length, "scan", "scans")}
        </span>
      )}
      {archived && <HistoryTag>Removed from project</HistoryTag>}
      {active && <HistoryTag tone="active">Scanning</HistoryTag>}
    </div>
  );
}

function UntrackedRow({ summary, controls }: RowProps) {
  const { state, lastEver } = summary;
  return (
    <tr className={`${rowClass} text-gray-400`}>
      <td />
      <td>
        <KeywordName {...summary} />
      </td>
      <td colSpan={5} className="text-center">
        {state === "never" ? (
          <HistoryTag>Never scanned</HistoryTag>
        ) : (
          `No scans in this range${lastEver ? ` · last scanned ${scanDate(lastEver)}` : ""}`
        )}
      </td>
      <td>{lastEver ? relativeAge(lastEver.completed_at, controls.now) : missingValue}</td>
      <td className="text-right">
        <ScanButton summary={summary} controls={controls} label="Scan now" />
      </td>
    </tr>
  );
}

function TrackedRow({ summary, controls, latest }: RowProps & { latest: RankedScan }) {
  const { keyword, history } = summary;
  const isOpen = controls.expandedKeywords.includes(keyword);
  return (
    <>
      <tr
        className={`${rowClass} group cursor-pointer text-white hover:bg-dark-700/40`}
        onClick={() => controls.onToggleExpanded(keyword)}
      >
        <td className="w-8">
          <button
            type="button"
            aria-label={`${isOpen ? "Hide" : "Show"} scans for ${keyword}`}
            aria-expanded={isOpen}
            className="block rounded"
          >
            <Chevron isOpen={isOpen} />
          </button>
        </td>
        <td>
          <KeywordName {...summary} />
        </td>
        <td className="text-right">
          <MapRankValue rank={summary.latestRank} className="text-base" />
        </td>
        <td className="text-right">
          <RankChange delta={summary.delta} gridChanged={summary.gridChanged} />
        </td>
        <td className="text-right font-mono text-gray-300">{formatShare(latest.found_pct)}</td>
        <td className="text-right font-mono text-gray-300">{formatShare(latest.top3_pct)}</td>
        <td className="!pl-4">
          <RankSparkline history={history} />
        </td>
        <td className="text-gray-200">
          <span className="whitespace-nowrap">{scanDate(latest)}</span>{" "}
          <span className="whitespace-nowrap text-xs text-gray-500">
            {relativeAge(latest.completed_at, controls.now)}
          </span>
        </td>
        <td onClick={keepFromRow}>
          <div className="flex flex-wrap justify-end gap-1 opacity-50 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100">
            <Button
              variant="ghost"
              className={`${rowButtonClass} !text-gray-200`}
              onClick={() => controls.onOpenScan(latest.id)}
            >
              Open map
            </Button>
            <ScanButton summary={summary} controls={controls} label="Rescan" />
          </div>
        </td>
      </tr>
      {isOpen && <KeywordScanRows summary={summary} controls={controls} />}
    </>
  );
}

export function KeywordHistoryTable({
  summaries,
  controls,
}: {
  summaries: KeywordSummary[];
  controls: KeywordControls;
}) {
  return (
    // Where the card is narrow, headings, dates and buttons take a second line rather than push the table wider.
    <div className="overflow-x-auto">
      <table className="w-full text-sm">
        <thead>
          <tr className="text-xs uppercase tracking-wider text-gray-400">
            <td />
            {columns.map(({ heading, isFigure, title }) => (
              <th
                key={heading}
                title={title}
                className={clsx(
                  "px-2 pb-2 font-semibold",
                  isFigure ? "text-right" : "text-left",
                  heading === "Trend" && "pl-4",
                )}
              >
                {heading}
              </th>
            ))}
            <td />
          </tr>
        </thead>
        <tbody>
          {summaries.map((summary) =>
            summary.latest ? (
              <TrackedRow
                key={summary.keyword}
                summary={summary}
                controls={controls}
                latest={summary.latest}
              />
            ) : (
              <UntrackedRow key={summary.keyword} summary={summary} controls={controls} />
            ),
          )}
        </tbody>
      </table>
    </div>
  );
}
