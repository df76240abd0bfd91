import type { Map as LeafletMap } from "leaflet";
import { useCallback, useEffect, useImperativeHandle, useRef, useState, type Ref } from "react";
import type { CompetitorSummary, Coordinates, MapLogoMode, ScanResult, TileStatus } from "../api";
import { Basemap } from "./Basemap";
import { coveringsIn } from "./coverings";
import { isOnEarth, positionNear } from "./geometry";
import { fitGrid, zoomStep } from "./fitGrid";
import { GridMarkers } from "./GridMarkers";
import { CompanyCard, MapLegend } from "./MapOverlays";
import { markerRooms, printedMarkerScale } from "./markerIcons";
import { flavorOf } from "./mapTheme";
import { RankDetails } from "./RankDetails";
import {
  longestListing,
  mapPoints,
  prospectAsCompetitor,
  rankFigures,
  topResultsCap,
  wasSearched,
  type ProspectOverride,
} from "./scanView";
import { tileLayersOf, tileStatus, waitForTilesReady } from "./tiles";
import { useGridFitter } from "./useGridFitter";
import { useLeafletMap, useMapValue } from "./useLeafletMap";

export interface MapOperations {
  invalidateMap(): void;
  waitForTilesReady(timeoutMs: number): Promise<void>;
  tileStatus(): TileStatus;
  redrawTiles(): void;
}

export interface ScanMapHandle {
  /** What a picture of the map shows. */
  element: HTMLElement;
  /** Null when the element holds no map, as for invalid coordinates. */
  map: MapOperations | null;
}

export interface ScanMapProps {
  centerLat: number;
  centerLng: number;
  /** A position in this list is the point index that competitors' ranks refer to. */
  results: ScanResult[];
  /** Given while the results come from a running scan: how far from the centre its grid will reach. */
  liveReachMeters?: number;
  gridSpacing?: number;
  mapTheme?: string;
  mapLogoMode?: MapLogoMode;
  customLogoSrc?: string | null;
  businessName: string;
  keyword?: string;
  /** Already formatted. */
  scanDate?: string;
  competitors?: CompetitorSummary[];
  selectedCompetitorKey?: string | null;
  onSelectCompetitor?: (key: string | null) => void;
  prospectOverride?: ProspectOverride | null;
  /** Told when the point panel opens and closes. */
  onPointPanel?: (isOpen: boolean) => void;
  /** Zoom steps added after the view is fitted to the grid: none by default, so that the grid fills the map. */
  fitZoomOffset?: number;
  /**
   * Drawn for a picture on a printed page, a few inches wide: the ranks, the legend and the company card are
   * drawn larger, so that they can still be read there.
   */
  isPrinted?: boolean;
  ref?: Ref<ScanMapHandle>;
}

/** On a narrower map the legend and the company card are drawn smaller. */
const roomyWidth = 900;

function operationsOf(map: LeafletMap): MapOperations {
  return {
    invalidateMap: () => map.invalidateSize(),
    waitForTilesReady: (timeoutMs) => waitForTilesReady(() => tileLayersOf(map), timeoutMs),
    tileStatus: () => tileStatus(tileLayersOf(map)),
    redrawTiles: () => map.eachLayer((layer) => layer instanceof Basemap && layer.redraw()),
  };
}

function HeatMap({ ref, center, ...props }: ScanMapProps & { center: Coordinates }) {
  const { results, competitors = [], prospectOverride, keyword = "", liveReachMeters } = props;
  const competitor = prospectOverride
    ? prospectAsCompetitor(prospectOverride)
    : (competitors.find(({ key }) => key === props.selectedCompetitorKey) ?? null);
  const displayName = prospectOverride?.displayName ?? props.businessName;
  const points = mapPoints(results, competitor);
  const isLive = liveReachMeters !== undefined;
  const cap = topResultsCap(results, isLive);

  const holder = useRef<HTMLDivElement>(null);
  const picture = useRef<HTMLDivElement>(null);
  const coverings = useCallback(() => coveringsIn(holder.current), []);
  const { containerRef, map } = useLeafletMap(flavorOf(props.mapTheme), {
    center: [center.latitude, center.longitude],
    zoom: 14,
    zoomSnap: zoomStep,
  });
  useImperativeHandle(ref, () => ({ element: picture.current!, map: map && operationsOf(map) }), [map]);
  const isCramped = useMapValue(map, "resize", () => map !== null && map.getSize().x < roomyWidth);

  // Remembered by its place, so that the panel never shows a result of another scan than the map's.
  const [openPlace, setOpenPlace] = useState<Coordinates | null>(null);
  const openResult = results.find(
    ({ latitude, longitude }) => latitude === openPlace?.latitude && longitude === openPlace.longitude,
  );

  const hasPointPanel = openResult !== undefined;
  const { onPointPanel } = props;
  useEffect(() => onPointPanel?.(hasPointPanel), [onPointPanel, hasPointPanel]);

  const positions = points.map(({ result }) => positionNear(center, result));
  useGridFitter(map, {
    canFit: points.length >= 2,
    fitKey: [keyword, center.latitude, center.longitude, displayName].join("|"),
    resultsKey: `${results[0]?.scan_id}|${isLive}`,
    layoutKey: String(hasPointPanel),
    coverings,
    fit: (fitted) =>
      fitGrid(fitted, {
        center,
        positions,
        reachMeters: liveReachMeters,
        spacingMeters: props.gridSpacing,
        zoomOffset: props.fitZoomOffset ?? 0,
        markerScale: props.isPrinted ? printedMarkerScale : 1,
        coverings: coverings(),
        markerRoomAt: markerRooms(fitted, positions, competitor === null),
      }),
  });

  return (
    <div ref={holder} className="relative isolate h-full w-full overflow-hidden rounded-xl">
      <div
        ref={picture}
        data-cramped={isCramped}
        data-printed={props.isPrinted ?? false}
        className="group/map relative h-full w-full"
      >
        <div ref={containerRef} role="region" aria-label="Rank map" className="z-0 h-full w-full" />
        <MapLegend
          logoMode={props.mapLogoMode}
          customLogoSrc={props.customLogoSrc}
          displayName={displayName}
          showsCompetitor={competitor !== null}
          showsUnsearched={points.some(({ result }) => !wasSearched(result))}
        />
        <CompanyCard
          name={competitor?.name ?? displayName}
          competitorOf={competitor && !prospectOverride ? props.businessName : undefined}
          keyword={keyword}
          scanDate={props.scanDate}
          figures={rankFigures(points, competitor !== null)}
        />
      </div>
      {map && (
        <GridMarkers
          map={map}
          center={center}
          points={points}
          competitor={competitor}
          spacingMeters={props.gridSpacing}
          cap={cap}
          chosen={openResult ?? null}
          coverings={coverings}
          isPrinted={props.isPrinted ?? false}
          onOpenPoint={setOpenPlace}
        />
      )}
      {openResult && (
        <RankDetails
          result={openResult}
          businessName={displayName}
          shown={
            competitor && {
              name: competitor.name,
              rank: points.find((point) => point.result === openResult)?.rank ?? null,
            }
          }
          listingCount={openResult.top_results.length || longestListing(results)}
          cap={cap}
          competitors={competitors}
          onSelectCompetitor={props.onSelectCompetitor}
          onClose={() => setOpenPlace(null)}
        />
      )}
    </div>
  );
}

function InvalidLocation({ ref }: Pick<ScanMapProps, "ref">) {
  const box = useRef<HTMLDivElement>(null);
  useImperativeHandle(ref, () => ({ element: box.current!, map: null }), []);
  return (
    <div
      ref={box}
      className="flex h-full w-full items-center justify-center rounded-xl bg-dark-800 text-gray-400"
    >
      Invalid project coordinates. Please edit the project location.
    </div>
  );
}

/** The heat map of one scan: a marker per grid point with the rank of the tracked business, or of another. */
export function ScanMap(props: ScanMapProps) {
  const center = { latitude: props.centerLat, longitude: props.centerLng };
  return isOnEarth(center) ? <HeatMap {...props} center={center} /> : <InvalidLocation ref={props.ref} />;
}
