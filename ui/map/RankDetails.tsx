import clsx from "clsx";
import { X } from "lucide-react";
import { useEffect, useRef } from "react";
import { openUrl, type BusinessResult, type CompetitorSummary, type ScanResult } from "../api";
import { IconButton, linkClass, useEscapeLayer } from "../kit";
import { formatCount } from "../state";
import { formatCoordinates } from "./geometry";
import { placePageUrl } from "./mapsLinks";
import { absentColor, cappedRankLabel, rankColor, rankLabel, rankTextColor } from "./rankColors";
import { competitorForResult, decodeHtmlEntities, wasSearched } from "./scanView";

export const pointPanelWidth = 384;

const headingClass = "text-xs font-semibold uppercase tracking-wider text-gray-400";

function RatingStars({ rating, review_count: reviews }: BusinessResult) {
  if (rating === null && reviews === null) return null;
  return (
    <p className="flex items-center gap-1.5 font-mono text-xs text-gray-400">
      {rating !== null && (
        <>
          <span className="font-semibold text-amber-400">{rating.toFixed(1)}</span>
          <span aria-hidden>
            {[1, 2, 3, 4, 5].map((star) => (
              <span key={star} className={star <= Math.round(rating) ? "text-amber-400" : "text-gray-600"}>
                ★
              </span>
            ))}
          </span>
        </>
      )}
      {reviews !== null && <span>({formatCount(reviews)})</span>}
    </p>
  );
}

interface ListingProps {
  business: BusinessResult;
  position: number;
  isTracked: boolean;
  onViewGrid?: () => void;
}

function Listing({ business, position, isTracked, onViewGrid }: ListingProps) {
  const placePage = placePageUrl(business);
  return (
    <li
      className={clsx(
        "flex gap-3 rounded-xl border p-3",
        isTracked ? "border-korva-500/50 bg-korva-500/10" : "border-dark-700 bg-dark-800",
      )}
    >
      <span
        className={clsx(
          "flex h-6 w-6 shrink-0 items-center justify-center rounded-full font-mono text-xs font-bold",
          isTracked ? "bg-korva-500 text-dark-950" : "bg-dark-600 text-gray-200",
        )}
      >
        {position}
      </span>
      <div className="min-w-0 flex-1 space-y-1">
        <p className="break-words text-sm font-semibold leading-6 text-white">
          {decodeHtmlEntities(business.name)}
        </p>
        <RatingStars {...business} />
        <div className="flex flex-wrap items-center gap-x-3 text-xs">
          {onViewGrid && (
            <button
              type="button"
              title="Show this business's rank at every grid point"
              className={`${linkClass} !text-xs`}
              onClick={onViewGrid}
            >
              View grid
            </button>
          )}
          {placePage && (
            <button
              type="button"
              title="Open this business in Google Maps"
              className="rounded font-medium text-gray-400 transition-colors hover:text-white"
              onClick={() => openUrl(placePage)}
            >
              Open in Maps ↗
            </button>
          )}
          {isTracked && <span className="ml-auto font-semibold text-korva-400">✓ Your Business</span>}
        </div>
      </div>
    </li>
  );
}

/** Takes the focus to the panel for each point that it shows, and back to that point's marker afterwards. */
function usePanelFocus(resultId: string) {
  const panel = useRef<HTMLElement>(null);
  useEffect(() => {
    const marker = document.activeElement;
    if (!(marker instanceof HTMLElement && marker.matches(".grid-cell"))) return;
    panel.current?.focus({ preventScroll: true });
    return () => {
      if (document.activeElement === document.body) marker.focus({ preventScroll: true });
    };
  }, [resultId]);
  return panel;
}

/** Another business than the tracked one, whose ranks the map shows, and its rank at the point. */
export interface ShownRank {
  name: string;
  rank: number | null;
}

/** The badge beside the panel's title: the rank that the point's marker shows, named for whose it is. */
function RankBadge({ rank, cap, whose }: { rank: number | null; cap: number; whose: ShownRank | null }) {
  const isAbsent = whose !== null && whose.rank === null;
  const label = isAbsent ? "–" : cappedRankLabel(rank, cap);
  const owner = whose ? decodeHtmlEntities(whose.name) : "Your business";
  return (
    <span
      role="img"
      aria-label={`${owner}: ${isAbsent ? "not ranked here" : `rank ${label}`}`}
      title={`${owner}: ${isAbsent ? "not ranked here" : `rank ${label}`}`}
      className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full text-sm font-bold"
      style={{
        background: isAbsent ? absentColor : rankColor(rank),
        color: isAbsent ? "#fff" : rankTextColor(rank),
      }}
    >
      {label}
    </span>
  );
}

function ShownBusiness({ name, rank }: ShownRank) {
  return (
    <section className="rounded-xl border border-dark-700 bg-dark-950 p-3">
      <div className="flex items-baseline justify-between gap-3">
        <h3 className={headingClass}>Shown on the map</h3>
        <span
          className="whitespace-nowrap text-sm font-bold"
          style={{ color: rank === null ? absentColor : rankColor(rank) }}
        >
          {rank === null ? "Not ranked here" : `Rank ${rankLabel(rank)}`}
        </span>
      </div>
      <p className="mt-1 break-words text-sm font-semibold text-white">{decodeHtmlEntities(name)}</p>
    </section>
  );
}

interface RankDetailsProps {
  result: ScanResult;
  businessName: string;
  /** In the view of another business: that business and its rank here, which the point's marker shows. */
  shown: ShownRank | null;
  listingCount: number;
  /** How deep the search looked. */
  cap: number;
  competitors: CompetitorSummary[];
  onSelectCompetitor?: (key: string | null) => void;
  onClose: () => void;
}

/** The businesses listed at one grid point. */
export function RankDetails(props: RankDetailsProps) {
  const { result, businessName, shown, listingCount, cap, competitors, onSelectCompetitor, onClose } = props;
  const { rank, found, top_results: listings, error } = result;
  const panel = usePanelFocus(result.id);
  useEscapeLayer(onClose);

  function viewGridOf(business: BusinessResult) {
    const competitor = competitorForResult(business, competitors);
    if (!competitor || !onSelectCompetitor) return undefined;
    return () => onSelectCompetitor(competitor.is_target ? null : competitor.key);
  }

  return (
    <aside
      ref={panel}
      data-overlay
      tabIndex={-1}
      aria-label="Rank Details"
      style={{ width: pointPanelWidth }}
      className="absolute inset-y-0 right-0 z-[500] flex max-w-full flex-col border-l border-dark-700 bg-dark-900 shadow-panel !ring-0 !ring-offset-0"
    >
      <header className="flex items-center gap-3 border-b border-dark-700 px-4 py-3">
        <RankBadge rank={shown ? shown.rank : rank} cap={cap} whose={shown} />
        <div className="min-w-0 flex-1">
          <h2 className="font-display font-semibold text-white">Rank Details</h2>
          <p className="text-xs text-gray-400">
            Grid Point Results · <span className="font-mono">{formatCoordinates(result, 5)}</span>
          </p>
        </div>
        <IconButton label="Close" icon={X} onClick={onClose} />
      </header>

      <div key={result.id} className="min-h-0 flex-1 space-y-3 overflow-y-auto p-4">
        {shown && <ShownBusiness {...shown} />}
        <section className="rounded-xl border border-dark-700 bg-dark-950 p-3">
          <div className="flex items-baseline justify-between">
            <h3 className={headingClass}>Your Business</h3>
            <span className="text-sm font-bold" style={{ color: rankColor(rank) }}>
              Rank {rankLabel(rank)}
            </span>
          </div>
          <p className="mt-1 break-words text-sm font-semibold text-white">
            {decodeHtmlEntities(businessName)}
          </p>
          {!found && (
            <p className="mt-1 text-xs text-amber-400">
              {wasSearched(result)
                ? `Not found in top ${cap} results`
                : "Not searched here, so no rank is known"}
            </p>
          )}
        </section>

        <h3 className={`${headingClass} pt-1`}>Top {listingCount} Search Results</h3>
        {listings.length === 0 && (
          <p className="py-4 text-center text-sm text-gray-400">No results data available</p>
        )}
        <ol className="space-y-2">
          {listings.map((business, index) => (
            <Listing
              key={index}
              business={business}
              position={index + 1}
              isTracked={found && rank === index + 1}
              onViewGrid={viewGridOf(business)}
            />
          ))}
        </ol>

        {error && (
          <section className="rounded-xl border border-rank-bad/30 bg-rank-bad/10 p-3">
            <h3 className="text-sm font-semibold text-rank-bad">Scan Error</h3>
            <p className="mt-1 break-words text-xs text-red-300">{error}</p>
          </section>
        )}
      </div>
    </aside>
  );
}
