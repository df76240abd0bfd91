import { missingValue } from "../state";

/** How deep a search looks. A point without the business counts as this rank in every average. */
export const notFoundRank = 20;

/** The colour of a point at which the shown competitor is not listed. */
export const absentColor = "#6b7280";

export const rankLegend = [
  { upTo: 3, label: "1-3", color: "#22c55e", textColor: "#052e16", description: "Top 3" },
  { upTo: 10, label: "4-10", color: "#eab308", textColor: "#422006", description: "Page 1" },
  { upTo: 15, label: "11-15", color: "#f97316", textColor: "#431407", description: "Page 2" },
  { upTo: Infinity, label: "16+", color: "#dc2626", textColor: "#ffffff", description: "Low/Not Found" },
] as const;

function bandOf(rank: number | null) {
  return rankLegend.find((band) => rank !== null && rank <= band.upTo) ?? rankLegend[3];
}

export function rankColor(rank: number | null): string {
  return bandOf(rank).color;
}

export function rankTextColor(rank: number | null): string {
  return bandOf(rank).textColor;
}

export function rankLabel(rank: number | null): string {
  return rank === null ? "N/F" : String(rank);
}

/** The rank as a marker shows it: "20+" when it lies beyond the depth that the search reached. */
export function cappedRankLabel(rank: number | null, cap: number): string {
  return rank === null || rank > cap ? `${cap}+` : String(rank);
}

/**
 * An average rank as every screen writes it. An average at the search depth means the business was found at no
 * point, whatever the number of points.
 */
export function formatMapRank(rank: number | null): string {
  if (rank === null) return missingValue;
  return rank >= notFoundRank ? "Not found" : rank.toFixed(1);
}

/** The band colour of an average rank, and grey where there is no average. */
export function mapRankColor(rank: number | null): string {
  return rank === null ? absentColor : rankColor(rank);
}
