import type { ReactNode } from "react";
import { Card } from "../../kit";
import { formatMapRank, mapRankColor } from "../../map/rankColors";
import { formatDate, formatMoney, pluralCount } from "../../state";
import { relativeAge, scanDate } from "./history/historyLabels";
import type { DashboardStats, UnmovedKeyword } from "./history/keywordSummaries";
import { movementOf } from "./history/scanRows";
import type { ScanHistory } from "./useScanHistory";

function StatCard(props: { label: string; color?: string; detail: ReactNode; children: ReactNode }) {
  const { label, color, detail, children } = props;
  return (
    <Card role="group" aria-label={label} className="min-w-0 px-5 py-4">
      <p className="text-xs font-semibold uppercase tracking-wider text-gray-400">{label}</p>
      <p className="mt-1 truncate font-mono text-2xl font-bold text-white" style={{ color }}>
        {children}
      </p>
      <p
        className="mt-0.5 line-clamp-2 text-xs text-gray-400"
        title={typeof detail === "string" ? detail : undefined}
      >
        {detail}
      </p>
    </Card>
  );
}

function AverageChange({ change }: { change: number | null }) {
  if (change === null) return "No earlier scans to compare";
  const movement = movementOf(change);
  if (movement === "unchanged") return "No change since previous scans";
  return (
    <>
      <span className={`font-semibold ${movement === "improved" ? "text-rank-top3" : "text-rank-bad"}`}>
        {movement === "improved" ? "▲" : "▼"} {Math.abs(change).toFixed(1)}
      </span>{" "}
      since previous scans
    </>
  );
}

const unmovedLabels: Record<UnmovedKeyword, string> = {
  oneScan: "with one scan",
  newGrid: "on a new grid or source",
  outside: "not scanned in this range",
  never: "never scanned",
};

/** Every current keyword that did not move, each counted once. */
function movementDetail({ unchanged, unmoved }: DashboardStats): string {
  const reasons = Object.entries(unmoved) as [UnmovedKeyword, number][];
  return [
    `${unchanged} unchanged`,
    ...reasons.filter(([, count]) => count > 0).map(([reason, count]) => `${count} ${unmovedLabels[reason]}`),
  ].join(" · ");
}

function lastScanDetail({ stats: { lastScan }, now }: ScanHistory, nextRunAt: string | undefined): string {
  const nextRun = nextRunAt && formatDate(nextRunAt, { year: false });
  if (!lastScan) return nextRun ? `First scheduled ${nextRun}` : "No scans yet";
  return `${relativeAge(lastScan.completed_at, now)} · ${nextRun ? `next ${nextRun}` : "no schedule"}`;
}

export function StatCards({ history, nextRunAt }: { history: ScanHistory; nextRunAt?: string }) {
  const { stats, hasApiScans, filter } = history;
  const period = filter.range === "all" ? "all time" : `last ${filter.range} days`;
  return (
    <div className="grid grid-cols-2 gap-4 xl:grid-cols-4">
      <StatCard
        label="Avg map rank"
        color={stats.avgRank === null ? undefined : mapRankColor(stats.avgRank)}
        detail={<AverageChange change={stats.avgChange} />}
      >
        {formatMapRank(stats.avgRank)}
      </StatCard>
      <StatCard label="Keyword movement" detail={movementDetail(stats)}>
        <span className="text-rank-top3">{stats.improved}</span>
        <span className="text-base font-medium text-gray-400"> up · </span>
        <span className="text-rank-bad">{stats.declined}</span>
        <span className="text-base font-medium text-gray-400"> down</span>
      </StatCard>
      <StatCard label="Last scan" detail={lastScanDetail(history, nextRunAt)}>
        {scanDate(stats.lastScan)}
      </StatCard>
      {hasApiScans || stats.spendUsd > 0 ? (
        <StatCard
          label="API spend"
          detail={`${period} · ${pluralCount(stats.apiScans, "API scan", "API scans")}`}
        >
          {formatMoney(stats.spendUsd)}
        </StatCard>
      ) : (
        <StatCard
          label="Scans"
          detail={`${pluralCount(stats.keywordsScanned, "keyword", "keywords")} scanned`}
        >
          {stats.scanCount}
        </StatCard>
      )}
    </div>
  );
}
