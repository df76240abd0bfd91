import { formatMapRank, mapRankColor } from "../../../map/rankColors";
import { formatDate, formatMoney, pluralCount } from "../../../state";
import { sourceLabel } from "./historyLabels";
import {
  Chevron,
  HistoryNotice,
  HistoryTag,
  MapRankValue,
  RankChange,
  runKindLabels,
  ShowEarlier,
  useShownCount,
} from "./marks";
import type { RunDay, RunEntry } from "./runs";

const lineClass =
  "flex w-full items-center gap-3 px-4 text-left text-sm !ring-inset !ring-offset-0 hover:bg-dark-700/50";

// The figures at the right of a day and of each of its scans, in one set of columns: the rank under the day's
// average, the change under its counts of keywords up and down, the source under its cost.
const figuresClass =
  "ml-auto grid shrink-0 grid-cols-[5rem_3.5rem_3.5rem_4.5rem] items-center font-mono [&>*]:whitespace-nowrap";

function scansOfKeywords({ entries }: RunDay): string {
  const keywords = new Set(entries.map((entry) => entry.row.keyword)).size;
  return `${pluralCount(entries.length, "scan", "scans")} of ${pluralCount(keywords, "keyword", "keywords")}`;
}

function DayHeader({ run, isOpen, onToggle }: { run: RunDay; isOpen: boolean; onToggle(): void }) {
  return (
    <button
      type="button"
      aria-expanded={isOpen}
      className={`${lineClass} rounded-xl py-3`}
      onClick={onToggle}
    >
      <Chevron isOpen={isOpen} />
      <span className="w-24 whitespace-nowrap font-semibold text-white">
        {formatDate(run.time ? new Date(run.time) : null, { weekday: true, year: false })}
      </span>
      {run.kinds.map((kind) => (
        <HistoryTag key={kind}>{runKindLabels[kind]}</HistoryTag>
      ))}
      <span className="text-gray-400">{scansOfKeywords(run)}</span>
      <span className={`${figuresClass} text-gray-400`}>
        <span className="text-right">
          avg <b style={{ color: mapRankColor(run.avgRank) }}>{formatMapRank(run.avgRank)}</b>
        </span>
        <span title="Keywords that improved" className="text-center text-rank-top3">
          ▲ {run.improved}
        </span>
        <span title="Keywords that dropped" className="text-center text-rank-bad">
          ▼ {run.declined}
        </span>
        <span className="text-right">{run.costUsd > 0 ? formatMoney(run.costUsd) : "Local"}</span>
      </span>
    </button>
  );
}

function Entry({ entry: { row, ...change }, onOpen }: { entry: RunEntry; onOpen(): void }) {
  return (
    <button type="button" className={`${lineClass} border-t border-dark-700 py-2 pl-11`} onClick={onOpen}>
      <span className="min-w-0 flex-1 truncate text-gray-200">{row.keyword}</span>
      <span className={figuresClass}>
        <span className="text-right">
          <MapRankValue rank={row.mapRank} />
        </span>
        <span className="col-span-2 text-center">
          <RankChange {...change} />
        </span>
        <span className="text-right">
          <HistoryTag>{sourceLabel(row)}</HistoryTag>
        </span>
      </span>
    </button>
  );
}

interface RunsListProps {
  runs: RunDay[];
  expandedDays: readonly string[];
  onToggleExpanded(day: string): void;
  onOpenScan(scanId: string): void;
}

/** The newest days at first, and earlier ones on demand. */
export function RunsList({ runs, expandedDays, onToggleExpanded, onOpenScan }: RunsListProps) {
  const [count, showMore] = useShownCount();
  if (runs.length === 0) return <HistoryNotice>No scans in this range.</HistoryNotice>;
  return (
    <ul className="space-y-2.5">
      {runs.slice(0, count).map((run) => {
        const isOpen = expandedDays.includes(run.day);
        return (
          <li key={run.day} className="overflow-hidden rounded-xl border border-dark-700 bg-dark-900">
            <DayHeader run={run} isOpen={isOpen} onToggle={() => onToggleExpanded(run.day)} />
            {isOpen &&
              run.entries.map((entry) => (
                <Entry key={entry.row.id} entry={entry} onOpen={() => onOpenScan(entry.row.id)} />
              ))}
          </li>
        );
      })}
      {runs.length > count && (
        <li className="text-center">
          <ShowEarlier hidden={runs.length - count} one="earlier day" many="earlier days" onShow={showMore} />
        </li>
      )}
    </ul>
  );
}
