import type { ReactNode } from "react";
import type { MapLogoMode } from "../api";
import wordmark from "../assets/wordmark.svg";
import { absentColor, formatMapRank, mapRankColor, rankLegend } from "./rankColors";
import { decodeHtmlEntities, type RankFigures } from "./scanView";

// The boxes let the pointer through, so a marker that lies under one can still be opened.
const boxClass =
  "pointer-events-none absolute z-[400] rounded-xl border border-dark-600 bg-dark-900/95 px-3.5 py-3 text-xs group-data-[cramped=true]/map:scale-[0.8] group-data-[printed=true]/map:scale-[1.6]";
const headingClass =
  "mb-1.5 whitespace-nowrap text-[11px] font-semibold uppercase tracking-wider text-gray-400";

function LegendRow({ color, children }: { color: string; children: string }) {
  return (
    <li className="flex items-center gap-2 whitespace-nowrap text-gray-200">
      <span className="h-3 w-3 shrink-0 rounded-full" style={{ background: color }} />
      {children}
    </li>
  );
}

interface MapLegendProps {
  logoMode?: MapLogoMode;
  customLogoSrc?: string | null;
  displayName: string;
  showsCompetitor: boolean;
  /** Some points were not searched, and show no rank. */
  showsUnsearched?: boolean;
}

function mapLogoChoice({ logoMode, customLogoSrc, displayName }: MapLegendProps) {
  if (logoMode === "hidden") return null;
  if (logoMode === "custom" && customLogoSrc)
    return { src: customLogoSrc, alt: displayName, style: { maxWidth: 220 } };
  return { src: wordmark, alt: "Korvalune", style: { maxWidth: 140 } };
}

export function MapLegend(props: MapLegendProps) {
  const logo = mapLogoChoice(props);
  return (
    <div
      data-overlay
      className={`export-map-legend origin-bottom-left bottom-3 left-3 shadow-panel ${boxClass}`}
    >
      {logo && <img {...logo} className="mb-1.5 h-10 object-contain object-left" />}
      <h3 className={headingClass}>Rank Legend</h3>
      <ul className="space-y-1">
        {rankLegend.map(({ label, color, description }) => (
          <LegendRow key={label} color={color}>{`${label} — ${description}`}</LegendRow>
        ))}
        {props.showsCompetitor && <LegendRow color={absentColor}>– Not ranked here</LegendRow>}
        {props.showsUnsearched && <LegendRow color={absentColor}>– Not searched</LegendRow>}
      </ul>
    </div>
  );
}

function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex items-baseline justify-between gap-4">
      <dt className="shrink-0 whitespace-nowrap text-gray-400">{label}</dt>
      <dd className="min-w-0 flex-1 break-words text-right font-semibold text-white">{children}</dd>
    </div>
  );
}

interface CompanyCardProps {
  /** The business whose ranks the markers show, and whose figures the card gives. */
  name: string;
  /** The tracked business, when the markers show one of its competitors. */
  competitorOf?: string;
  keyword: string;
  scanDate?: string;
  figures: RankFigures;
}

export function CompanyCard({ name, competitorOf, keyword, scanDate, figures }: CompanyCardProps) {
  const { averageRank, unranked } = figures;
  return (
    <div data-overlay className={`origin-top-right right-3 top-3 w-[280px] ${boxClass}`}>
      <h3 className={headingClass}>Company Info</h3>
      <dl className="space-y-1">
        <Fact label="Company">
          {decodeHtmlEntities(name)}
          {competitorOf && (
            <span className="block text-[11px] font-medium text-gray-400">
              Competitor of {decodeHtmlEntities(competitorOf)}
            </span>
          )}
        </Fact>
        <Fact label="Keyword">{keyword || "N/A"}</Fact>
        {scanDate && <Fact label="Scanned">{scanDate}</Fact>}
        <Fact label="Average Rank">
          <span className="text-base font-bold leading-5" style={{ color: mapRankColor(averageRank) }}>
            {formatMapRank(averageRank)}
          </span>
        </Fact>
        {unranked && <Fact label="Not ranked at">{`${unranked.count} of ${unranked.of} points`}</Fact>}
      </dl>
    </div>
  );
}
