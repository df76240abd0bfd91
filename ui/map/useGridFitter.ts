import { point, type LatLngBounds, type Map as LeafletMap } from "leaflet";
import { useEffect, useRef } from "react";

interface GridFit {
  /** What the view has to hold, or null while there is too little to fit it to. */
  bounds: LatLngBounds | null;
  /** What the map is about. When it changes, the user's own framing is given up. */
  fitKey: string;
  /** Which results are drawn. The view is fitted once to each, unless the user has moved it. */
  resultsKey: string;
  zoomOffset: number;
}

const fitDelayMs = 100;
const padding = point(40, 40);
const closestFitZoom = 18;

function fit(map: LeafletMap, bounds: LatLngBounds, zoomOffset: number): void {
  const zoom = Math.min(map.getBoundsZoom(bounds, false, padding.multiplyBy(2)), closestFitZoom);
  map.setView(bounds.getCenter(), zoom + zoomOffset, { animate: false });
}

export function useGridFitter(
  map: LeafletMap | null,
  { bounds, fitKey, resultsKey, zoomOffset }: GridFit,
): void {
  const view = useRef({ isFitting: false, movedByUser: false, fittedTo: "" });
  const latestBounds = useRef(bounds);
  const hasBounds = bounds !== null;

  useEffect(() => {
    latestBounds.current = bounds;
  }, [bounds]);

  useEffect(() => {
    view.current = { isFitting: false, movedByUser: false, fittedTo: "" };
    const noteMove = () => {
      if (!view.current.isFitting) view.current.movedByUser = true;
    };
    map?.on("movestart", noteMove);
    return () => void map?.off("movestart", noteMove);
  }, [map, fitKey]);

  // The delay does not start again with each new point, or a fast scan would put the fit off until its end.
  useEffect(() => {
    if (!map || !hasBounds || view.current.fittedTo === resultsKey) return;
    const timer = setTimeout(() => {
      const size = map.invalidateSize().getSize();
      if (view.current.movedByUser || !latestBounds.current || size.x === 0 || size.y === 0) return;
      view.current.isFitting = true;
      fit(map, latestBounds.current, zoomOffset);
      view.current.isFitting = false;
      view.current.fittedTo = resultsKey;
    }, fitDelayMs);
    return () => clearTimeout(timer);
  }, [map, hasBounds, fitKey, resultsKey, zoomOffset]);
}
