import clsx from "clsx";
import { useState, type ReactNode } from "react";
import type { CompetitorSummary, ScanCompetitors } from "../../api";
import { Card, linkClass, StatusDot } from "../../kit";
import { decodeHtmlEntities } from "../../map/scanView";
import { formatCount, missingValue } from "../../state";

const shortListLength = 8;

function reputation(rating: number | null, reviews: number | null): string {
  return [rating !== null && `${rating.toFixed(1)}★`, reviews !== null && `${formatCount(reviews)} reviews`]
    .filter(Boolean)
    .join(" · ");
}

function Benchmark({ benchmark }: Pick<ScanCompetitors, "benchmark">) {
  const leaders = reputation(benchmark.top3_avg_rating, benchmark.top3_avg_review_count);
  const own = reputation(benchmark.target_avg_rating, benchmark.target_avg_review_count);
  if (!leaders) return null;
  return (
    <dl className="mx-2 mb-2 grid shrink-0 grid-cols-[auto_1fr] gap-x-3 gap-y-1 rounded-xl bg-dark-950 px-3 py-2.5 text-xs">
      <dt className="text-gray-400">Top 3 avg</dt>
      <dd className="text-right font-mono text-gray-100">{leaders}</dd>
      {own && (
        <>
          <dt className="text-gray-400">
            vs <span className="font-semibold text-korva-400">You</span>
          </dt>
          <dd className="text-right font-mono text-gray-100">{own}</dd>
        </>
      )}
    </dl>
  );
}

function figures({ presence_pct, avg_rank, avg_rating, avg_review_count }: CompetitorSummary): string {
  const reviews = avg_review_count === null ? "" : ` (${formatCount(avg_review_count)})`;
  return [
    `${Math.round(presence_pct)}%`,
    avg_rank === null ? missingValue : `#${avg_rank.toFixed(1)}`,
    ...(avg_rating === null ? [] : [`${avg_rating.toFixed(1)}★${reviews}`]),
  ].join(" · ");
}

interface Selection {
  /** Null for the tracked business. */
  selectedKey: string | null;
  onSelect(key: string | null): void;
}

function CompetitorRow(props: Selection & { competitor: CompetitorSummary; place: number }) {
  const { competitor, place, selectedKey, onSelect } = props;
  const isSelected = selectedKey === null ? competitor.is_target : competitor.key === selectedKey;
  const name = decodeHtmlEntities(competitor.name);
  return (
    <button
      type="button"
      aria-pressed={isSelected}
      onClick={() => onSelect(competitor.is_target ? null : competitor.key)}
      className={clsx(
        "flex w-full items-center gap-2.5 rounded-xl border px-2 py-1.5 text-left transition-colors",
        isSelected ? "border-korva-500/40 bg-korva-500/10" : "border-transparent hover:bg-dark-700",
      )}
    >
      <span className="w-5 shrink-0 text-center font-mono text-sm font-semibold text-gray-400">{place}</span>
      <span className="min-w-0 flex-1">
        <span title={name} className="block truncate text-sm font-medium text-white">
          {name}
        </span>
        <span className="block font-mono text-xs text-gray-400">{figures(competitor)}</span>
      </span>
      {competitor.is_target && (
        <span className="rounded-md bg-korva-500 px-1.5 py-0.5 text-xs font-bold text-dark-950">You</span>
      )}
    </button>
  );
}

function CompetitorList({ competitors, ...selection }: Selection & Pick<ScanCompetitors, "competitors">) {
  const [showsAll, setShowsAll] = useState(false);
  return (
    <>
      <ol className="min-h-0 space-y-0.5 overflow-y-auto px-2 py-1">
        {competitors.map(
          (competitor, index) =>
            (showsAll || index < shortListLength || competitor.key === selection.selectedKey) && (
              <li key={competitor.key}>
                <CompetitorRow competitor={competitor} place={index + 1} {...selection} />
              </li>
            ),
        )}
      </ol>
      {competitors.length > shortListLength && (
        <button
          type="button"
          className={`${linkClass} mx-2 shrink-0 py-1.5`}
          onClick={() => setShowsAll(!showsAll)}
        >
          {showsAll ? `Show top ${shortListLength}` : `Show all ${competitors.length}`}
        </button>
      )}
    </>
  );
}

function Notice({ dot, children }: { dot?: string; children: ReactNode }) {
  return (
    <p className="flex items-center justify-center gap-2 py-6 text-sm text-gray-400">
      {dot && <StatusDot pulsing className={dot} />}
      {children}
    </p>
  );
}

interface TopCompetitorsPanelProps extends Selection {
  data: ScanCompetitors | null;
  isScanning: boolean;
  hasScan: boolean;
  isLoading: boolean;
  hasError: boolean;
}

function PanelBody({
  data,
  isScanning,
  hasScan,
  isLoading,
  hasError,
  ...selection
}: TopCompetitorsPanelProps) {
  if (hasError) return <Notice>Competitor data unavailable</Notice>;
  if (isScanning) return <Notice dot="text-amber-400">Scanning…</Notice>;
  if (!hasScan) return <Notice>Run a scan to see competitors</Notice>;
  if (isLoading) return <Notice dot="text-korva-500">Loading…</Notice>;
  if (!data?.competitors.length) return <Notice>No competitor data</Notice>;
  return (
    <>
      <Benchmark benchmark={data.benchmark} />
      <CompetitorList competitors={data.competitors} {...selection} />
    </>
  );
}

export function TopCompetitorsPanel(props: TopCompetitorsPanelProps) {
  const count = props.data?.competitors.length ?? 0;
  return (
    <Card className="flex min-h-[8rem] flex-col pb-1.5">
      <div className="flex shrink-0 items-baseline justify-between px-4 py-3">
        <h2 className="font-display text-sm font-bold text-white">Top Competitors</h2>
        {count > 0 && <span className="font-mono text-xs text-gray-400">{count} found</span>}
      </div>
      <PanelBody {...props} />
    </Card>
  );
}
