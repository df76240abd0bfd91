import { circleMarker, featureGroup } from "leaflet";
import { useEffect, useMemo, useState } from "react";
import { invoke, type Coordinates, type GridPoint, type GridShape } from "../api";
import { formatExtent } from "../state";
import { basemapCredit } from "./Basemap";
import { gridExtent, positionNear } from "./geometry";
import { flavorOf } from "./mapTheme";
import { isOnPage, useLeafletMap } from "./useLeafletMap";

interface GridPreviewProps extends Coordinates {
  gridSize: number;
  gridSpacingMeters: number;
  gridShape: GridShape;
  mapTheme?: string;
}

const typingPauseMs = 250;
const fitDelayMs = 150;
const dot = {
  fillColor: "#00D67E",
  fillOpacity: 0.95,
  interactive: false,
  radius: 5,
  color: "#05070A",
  weight: 1,
};
const centerDot = { ...dot, radius: 7, color: "#ffffff", weight: 2 };

/** The points that a scan would use, or null when the back end failed to lay them. */
function useGridPoints({ latitude, longitude, gridSize, gridSpacingMeters, gridShape }: GridPreviewProps) {
  const [points, setPoints] = useState<GridPoint[] | null>([]);
  useEffect(() => {
    let isCurrent = true;
    const timer = setTimeout(async () => {
      const grid = { latitude, longitude, gridSize, gridSpacingMeters, gridShape };
      const answer = await invoke("preview_grid", grid).catch((error) => {
        console.error("Failed to load grid preview:", error);
        return null;
      });
      if (isCurrent) setPoints(answer);
    }, typingPauseMs);
    return () => {
      isCurrent = false;
      clearTimeout(timer);
    };
  }, [latitude, longitude, gridSize, gridSpacingMeters, gridShape]);
  return points;
}

function PreviewMap({ latitude, longitude, mapTheme, points }: GridPreviewProps & { points: GridPoint[] }) {
  const { containerRef, map } = useLeafletMap(flavorOf(mapTheme), {
    center: [latitude, longitude],
    zoom: 13,
    zoomSnap: 0.25,
    scrollWheelZoom: false,
    attributionControl: false,
  });

  useEffect(() => {
    const [center] = points;
    if (!map || !center) return;
    const dots = featureGroup(
      points.map((point) => circleMarker(positionNear(center, point), point === center ? centerDot : dot)),
    ).addTo(map);
    const fit = () => {
      if (!isOnPage(map)) return;
      map.invalidateSize().fitBounds(dots.getBounds(), { padding: [28, 28], animate: false, maxZoom: 17 });
    };
    const timer = setTimeout(fit, fitDelayMs);
    return () => {
      clearTimeout(timer);
      dots.remove();
    };
  }, [map, points]);

  return (
    <div className="relative isolate h-64 overflow-hidden rounded-xl border border-dark-700">
      <div ref={containerRef} role="region" aria-label="Grid preview" className="z-0 h-full" />
      <span className="absolute bottom-0 right-0 rounded-tl bg-dark-950/70 px-1.5 text-[10px] text-gray-300">
        {basemapCredit}
      </span>
    </div>
  );
}

function Caption({ points }: { points: GridPoint[] }) {
  const { width, height } = useMemo(() => gridExtent(points), [points]);
  if (points.length === 0) return "Loading grid preview…";
  const figure = (text: string | number) => (
    <span className="font-mono font-medium text-gray-200">{text}</span>
  );
  return (
    <>
      {figure(points.length)} points covering about {figure(formatExtent(width))} ×{" "}
      {figure(formatExtent(height))}. The ringed point is the business location.
    </>
  );
}

/** Where a scan of such a grid would search, on a small map. */
export function GridPreview(props: GridPreviewProps) {
  const points = useGridPoints(props);
  if (!points) return <p className="text-sm text-gray-400">Grid preview unavailable.</p>;
  return (
    <figure className="space-y-2">
      <PreviewMap {...props} points={points} />
      <figcaption className="text-xs text-gray-400">
        <Caption points={points} />
      </figcaption>
    </figure>
  );
}
