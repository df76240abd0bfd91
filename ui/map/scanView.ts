// What a scan's map shows, worked out from its results.

import type { BusinessResult, CompetitorSummary, PointRank, ScanResult } from "../api";
import { mean } from "../kit";
import { isOnEarth } from "./geometry";
import { notFoundRank } from "./rankColors";

/** A business that is not in the competitor list, drawn as if it were the selected competitor. */
export interface ProspectOverride {
  placeId: string;
  displayName: string;
  pointRanks: PointRank[];
}

/** What the map needs of a business that it shows in place of the tracked one. */
export type ShownCompetitor = Pick<CompetitorSummary, "name" | "latitude" | "longitude" | "point_ranks">;

/** A point that can be drawn, with the rank that the shown business has there. */
export interface MapPoint {
  result: ScanResult;
  rank: number | null;
}

export function prospectAsCompetitor({ displayName, pointRanks }: ProspectOverride): ShownCompetitor {
  return { name: displayName, latitude: null, longitude: null, point_ranks: pointRanks };
}

/** Point ranks refer to positions in `results`, so they are looked up before invalid points are dropped. */
export function mapPoints(results: ScanResult[], competitor: ShownCompetitor | null): MapPoint[] {
  const ranks = new Map(competitor?.point_ranks.map((point) => [point.point_index, point.rank]));
  return results
    .map((result, index) => ({ result, rank: competitor ? (ranks.get(index) ?? null) : result.rank }))
    .filter(({ result }) => isOnEarth(result));
}

/**
 * Whether a point was searched at all. One that failed before anything was listed (the map service turned the
 * search away) says nothing of any business's rank, and no figure counts it. This is the core's `was_searched`,
 * and the store's totals of a scan say it too: they are one rule and change together.
 */
export function wasSearched(result: ScanResult): boolean {
  return result.error === null || result.found || result.top_results.length > 0;
}

/** Over the points that were searched: none where none was. */
export function averageRank(points: MapPoint[]): number | null {
  return mean(points.filter(({ result }) => wasSearched(result)).map(({ rank }) => rank ?? notFoundRank));
}

/** What the company card says of the ranks on the map. */
export interface RankFigures {
  averageRank: number | null;
  /** Only of another business than the tracked one, and only where it is missing: at how many points. */
  unranked?: { count: number; of: number };
}

/**
 * The tracked business's average counts a point where it was not found as the search depth, as everywhere else.
 * Another business is judged where it ranks, and the points where it does not are told apart.
 */
export function rankFigures(points: MapPoint[], showsCompetitor: boolean): RankFigures {
  if (!showsCompetitor) return { averageRank: averageRank(points) };
  const searched = points.filter(({ result }) => wasSearched(result));
  const ranks = searched.flatMap(({ rank }) => (rank === null ? [] : [rank]));
  const missing = searched.length - ranks.length;
  return {
    averageRank: mean(ranks),
    ...(missing > 0 && { unranked: { count: missing, of: searched.length } }),
  };
}

/** The length of the scan's longest listing, or the full search depth when it has none. */
export function longestListing(results: ScanResult[]): number {
  return Math.max(0, ...results.map((result) => result.top_results.length)) || notFoundRank;
}

/** The search depth to show. Live results carry only their first listings, which say nothing of the depth. */
export function topResultsCap(results: ScanResult[], isLive: boolean): number {
  return isLive ? notFoundRank : Math.min(longestListing(results), notFoundRank);
}

const entities = [
  ["&amp;", "&"],
  ["&lt;", "<"],
  ["&gt;", ">"],
  ["&#39;", "'"],
  ["&#x27;", "'"],
  ["&quot;", '"'],
  ["&apos;", "'"],
] as const;

/** The result is plain text that may hold markup characters: never assign it as HTML. */
export function decodeHtmlEntities(name: string): string {
  return entities.reduce((text, [entity, character]) => text.replaceAll(entity, character), name);
}

/**
 * The competitor that a listed business is, by the identity that the scan's figures were summed up under: its
 * place id; without one, the summary that names it. Only a listing without a place id that counted for no
 * summary falls back on its place URL: that of an API scan is a website, which the branches of a chain share.
 */
export function competitorForResult(business: BusinessResult, competitors: CompetitorSummary[]) {
  const { name, place_id: placeId, place_url: placeUrl } = business;
  if (placeId !== null) return competitors.find((competitor) => competitor.key === placeId);
  return (
    competitors.find((competitor) => competitor.names_without_place_id.includes(name)) ??
    competitors.find((competitor) => placeUrl && competitor.place_url === placeUrl)
  );
}
