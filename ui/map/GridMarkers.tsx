import { Tooltip, type DivIcon, type Map as LeafletMap, type TooltipEvent } from "leaflet";
import { useCallback, useEffect, useMemo, useState } from "react";
import type { Coordinates, ScanResult } from "../api";
import { boxesOf } from "./coverings";
import { formatCoordinates, positionNear } from "./geometry";
import { MapMarker } from "./MapMarker";
import {
  competitorPinIcon,
  gridMarkerIcon,
  labelReach,
  markerLabel,
  markerRoomAt,
  markerSizeIn,
  pinReach,
  printedMarkerScale,
  type MarkerKind,
} from "./markerIcons";
import { pinOffset } from "./pinPlacement";
import { rankLabel } from "./rankColors";
import { decodeHtmlEntities, wasSearched, type MapPoint, type ShownCompetitor } from "./scanView";
import type { TooltipRoom } from "./tooltipPlacement";
import { useMapValue } from "./useLeafletMap";

interface GridMarkersProps {
  map: LeafletMap;
  center: Coordinates;
  points: MapPoint[];
  competitor: ShownCompetitor | null;
  spacingMeters: number | undefined;
  cap: number;
  /** The point that the point panel shows. */
  chosen: Coordinates | null;
  /** What lies over the map. */
  coverings: () => Element[];
  isPrinted: boolean;
  onOpenPoint: (result: ScanResult) => void;
}

/** Lifts the chosen point above its neighbours, and the competitor's own pin above both, or sinks the pin. */
const chosenRise = 500;

function closeTooltips(map: LeafletMap, except?: Tooltip): void {
  map.eachLayer((layer) => void (layer instanceof Tooltip && layer !== except && layer.close()));
}

/**
 * One tooltip at a time, whether the pointer or the keyboard's focus opened it, and none left open once the
 * markers show another scan or another business.
 */
function useTooltipRules(map: LeafletMap, drawing: string): void {
  useEffect(() => {
    const closeOthers = ({ tooltip }: TooltipEvent) => closeTooltips(map, tooltip);
    map.on("tooltipopen", closeOthers);
    return () => void map.off("tooltipopen", closeOthers);
  }, [map]);
  useEffect(() => closeTooltips(map), [map, drawing]);
}

/** Markers that look alike share an icon, and a marker whose look stays is not drawn again. */
function useIconCache(): typeof gridMarkerIcon {
  const [icons] = useState(() => new Map<string, DivIcon>());
  return (...look) => {
    const key = look.join("|");
    const icon = icons.get(key) ?? gridMarkerIcon(...look);
    icons.set(key, icon);
    return icon;
  };
}

/** A point that was not searched shows no rank of anyone. */
const kindOf = (competitor: ShownCompetitor | null, { result, rank }: MapPoint): MarkerKind =>
  !wasSearched(result) ? "absent" : !competitor ? "target" : rank === null ? "absent" : "competitor";

const headingOf = ({ result, rank }: MapPoint, kind: MarkerKind) =>
  !wasSearched(result)
    ? "Not searched here"
    : kind === "absent"
      ? "Not ranked here"
      : `Rank: ${rankLabel(rank)}`;

interface CompetitorPinProps {
  map: LeafletMap;
  name: string;
  place: [number, number];
  /** Where each marker is, and what it says. */
  markers: { position: [number, number]; label: string }[];
  zoom: number;
  markerSize: number;
  isPrinted: boolean;
  tooltipRoom: () => TooltipRoom;
}

/**
 * Where the shown competitor is, drawn above the markers, and moved off a marker's rank that it would hide. Among
 * markers too close to leave it room, it is drawn beneath them.
 */
function CompetitorPin(props: CompetitorPinProps) {
  const { map, name, place, markers, zoom, markerSize, isPrinted, tooltipRoom } = props;
  const pixel = (position: [number, number]) => map.project(position, zoom);
  const labels = markers.map(({ position, label }) => ({
    ...pixel(position),
    reach: labelReach(label, markerSize, isPrinted),
  }));
  const offset = pinOffset(pixel(place), pinReach, labels, markerSize);
  const [across, down] = offset ?? [0, 0];
  const icon = useMemo(() => competitorPinIcon([across, down]), [across, down]);
  return (
    <MapMarker
      map={map}
      position={place}
      icon={icon}
      label={name}
      tooltipRise={12}
      tooltipRoom={tooltipRoom}
      zIndexOffset={offset ? 2 * chosenRise : -2 * chosenRise}
    >
      <p className="font-semibold text-white">{name}</p>
    </MapMarker>
  );
}

function PointTooltip(props: { heading: string; isBusinessLocation: boolean; result: ScanResult }) {
  const { heading, isBusinessLocation, result } = props;
  return (
    <>
      <p className="text-sm font-semibold text-white">{heading}</p>
      {isBusinessLocation && <p className="font-medium text-korva-400">Business Location</p>}
      <p className="font-mono text-gray-400">{formatCoordinates(result, 5)}</p>
      {result.top_results.length > 0 && (
        <div className="mt-1.5 border-t border-dark-600 pt-1.5">
          <p className="font-medium text-gray-400">Top Results:</p>
          {result.top_results.slice(0, 3).map(({ name, rating }, index) => (
            <p key={index} className="max-w-xs truncate">
              {index + 1}. {decodeHtmlEntities(name)}
              {rating !== null && ` (${rating})`}
            </p>
          ))}
        </div>
      )}
    </>
  );
}

export function GridMarkers({
  map,
  center,
  points,
  competitor,
  spacingMeters,
  cap,
  chosen,
  coverings,
  isPrinted,
  onOpenPoint,
}: GridMarkersProps) {
  const positions = points.map(({ result }) => positionNear(center, result));
  const zoom = useMapValue(map, "zoomend", () => map.getZoom());
  const room = markerRoomAt(map, positions, competitor === null, zoom);
  const size = markerSizeIn(room, spacingMeters, isPrinted ? printedMarkerScale : 1);
  const iconFor = useIconCache();
  useTooltipRules(map, `${points[0]?.result.scan_id}|${competitor?.name}`);
  const tooltipRoom = useCallback(
    () => ({ map: map.getContainer().getBoundingClientRect(), coverings: boxesOf(coverings()) }),
    [map, coverings],
  );
  // The Tab key goes through the markers as one reads a page.
  const inReadingOrder = [...points].sort(
    (a, b) => b.result.latitude - a.result.latitude || a.result.longitude - b.result.longitude,
  );

  return (
    <>
      {inReadingOrder.map((point) => {
        const { result, rank } = point;
        const kind = kindOf(competitor, point);
        const isBusinessLocation = kind === "target" && result.is_center;
        const heading = headingOf(point, kind);
        const isChosen = chosen?.latitude === result.latitude && chosen.longitude === result.longitude;
        return (
          <MapMarker
            key={result.id}
            map={map}
            position={positionNear(center, result)}
            icon={iconFor(rank, size, isBusinessLocation, kind, cap, isPrinted)}
            label={`${heading} at ${formatCoordinates(result, 5)}`}
            tooltipRise={size / 2 + 4}
            tooltipRoom={tooltipRoom}
            isChosen={isChosen}
            zIndexOffset={isChosen ? chosenRise : 0}
            onActivate={() => onOpenPoint(result)}
          >
            <PointTooltip heading={heading} isBusinessLocation={isBusinessLocation} result={result} />
          </MapMarker>
        );
      })}
      {competitor && competitor.latitude !== null && competitor.longitude !== null && (
        <CompetitorPin
          map={map}
          name={decodeHtmlEntities(competitor.name)}
          place={positionNear(center, { latitude: competitor.latitude, longitude: competitor.longitude })}
          markers={points.map((point, index) => ({
            position: positions[index]!,
            label: markerLabel(point.rank, kindOf(competitor, point), cap),
          }))}
          zoom={zoom}
          markerSize={size}
          isPrinted={isPrinted}
          tooltipRoom={tooltipRoom}
        />
      )}
    </>
  );
}
