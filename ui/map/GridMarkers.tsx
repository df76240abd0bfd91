import type { DivIcon, Map as LeafletMap } from "leaflet";
import { useState } from "react";
import type { Coordinates, ScanResult } from "../api";
import { formatCoordinates, pixelsFor, positionNear } from "./geometry";
import { MapMarker } from "./MapMarker";
import {
  competitorPinIcon,
  gridMarkerIcon,
  markerSizeForSpacing,
  printedMarkerScale,
  smallestMarkerSize,
} from "./markerIcons";
import { rankLabel } from "./rankColors";
import { decodeHtmlEntities, type MapPoint, type ShownCompetitor } from "./scanView";
import { useMapValue } from "./useLeafletMap";

interface GridMarkersProps {
  map: LeafletMap;
  center: Coordinates;
  points: MapPoint[];
  competitor: ShownCompetitor | null;
  spacingMeters: number | undefined;
  cap: number;
  isPrinted: boolean;
  onOpenPoint: (result: ScanResult) => void;
}

const pinIcon = competitorPinIcon();

/** The size for the spacing, or less where the zoom would let neighbours cover each other. */
function useMarkerSize(
  map: LeafletMap,
  center: Coordinates,
  spacingMeters: number | undefined,
  scale: number,
): number {
  const zoom = useMapValue(map, "zoomend", () => map.getZoom());
  const room = spacingMeters ? Math.floor(pixelsFor(spacingMeters, center, zoom)) - 2 : Infinity;
  return Math.max(smallestMarkerSize, Math.min(markerSizeForSpacing(spacingMeters, scale), room));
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
  isPrinted,
  onOpenPoint,
}: GridMarkersProps) {
  const size = useMarkerSize(map, center, spacingMeters, isPrinted ? printedMarkerScale : 1);
  const iconFor = useIconCache();
  // The Tab key goes through the markers as one reads a page.
  const inReadingOrder = [...points].sort(
    (a, b) => b.result.latitude - a.result.latitude || a.result.longitude - b.result.longitude,
  );

  return (
    <>
      {inReadingOrder.map(({ result, rank }) => {
        const kind = !competitor ? "target" : rank === null ? "absent" : "competitor";
        const isBusinessLocation = kind === "target" && result.is_center;
        const heading = kind === "absent" ? "Not ranked here" : `Rank: ${rankLabel(rank)}`;
        return (
          <MapMarker
            key={result.id}
            map={map}
            position={positionNear(center, result)}
            icon={iconFor(rank, size, isBusinessLocation, kind, cap, isPrinted)}
            label={`${heading} at ${formatCoordinates(result, 5)}`}
            tooltipRise={size / 2 + 4}
            onActivate={() => onOpenPoint(result)}
          >
            <PointTooltip heading={heading} isBusinessLocation={isBusinessLocation} result={result} />
          </MapMarker>
        );
      })}
      {competitor && competitor.latitude !== null && competitor.longitude !== null && (
        <MapMarker
          map={map}
          position={positionNear(center, { latitude: competitor.latitude, longitude: competitor.longitude })}
          icon={pinIcon}
          label={decodeHtmlEntities(competitor.name)}
          tooltipRise={12}
          zIndexOffset={1000}
        >
          <p className="font-semibold text-white">{decodeHtmlEntities(competitor.name)}</p>
        </MapMarker>
      )}
    </>
  );
}
