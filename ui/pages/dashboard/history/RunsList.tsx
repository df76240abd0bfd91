import { rankColor } from "../../../map/rankColors";
import { formatDate, formatMoney, pluralCount } from "../../../state";
import { sourceLabel } from "./historyLabels";
import { Chevron, HistoryNotice, HistoryTag, MapRankValue, RankChange, runKindLabels } from "./marks";
import type { RunDay, RunEntry } from "./runs";

const lineClass =
  "flex w-full items-center gap-3 px-4 text-left text-sm !ring-inset !ring-offset-0 hover:bg-dark-700/50";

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
      <span className="ml-auto flex items-center font-mono text-gray-400 [&>*]:w-16 [&>*]:whitespace-nowrap [&>*]:text-right">
        <span>
          avg <b style={{ color: rankColor(run.avgRank) }}>{run.avgRank.toFixed(1)}</b>
        </span>
        <span title="Keywords that improved" className="text-rank-top3">
          ▲ {run.improved}
        </span>
        <span title="Keywords that dropped" className="text-rank-bad">
          ▼ {run.declined}
        </span>
        <span>{run.costUsd > 0 ? formatMoney(run.costUsd) : "Local"}</span>
      </span>
    </button>
  );
}

function Entry({ entry: { row, ...change }, onOpen }: { entry: RunEntry; onOpen(): void }) {
  return (
    <button type="button" className={`${lineClass} border-t border-dark-700 py-2 pl-11`} onClick={onOpen}>
      <span className="flex-1 truncate text-gray-200">{row.keyword}</span>
      <MapRankValue rank={row.mapRank} />
      <span className="w-28 text-right">
        <RankChange {...change} />
      </span>
      <span className="w-14 text-right">
        <HistoryTag>{sourceLabel(row)}</HistoryTag>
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

export function RunsList({ runs, expandedDays, onToggleExpanded, onOpenScan }: RunsListProps) {
  if (runs.length === 0) return <HistoryNotice>No scans in this range.</HistoryNotice>;
  return (
    <ul className="space-y-2.5">
      {runs.map((run) => {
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
    </ul>
  );
}
