import type { Map as LeafletMap } from "leaflet";
import { useEffect, useRef } from "react";
import { useLatest } from "../state";
import { isOnPage } from "./useLeafletMap";

interface GridFit {
  /** There are enough points to fit the view to. */
  canFit: boolean;
  /** What the map is about. When it changes, the user's own framing is given up. */
  fitKey: string;
  /** Which results are drawn. */
  resultsKey: string;
  fit(map: LeafletMap): void;
}

const fitDelayMs = 100;

/** Fits the view once to each set of results, and no more after the user has moved it. */
export function useGridFitter(map: LeafletMap | null, { canFit, fitKey, resultsKey, fit }: GridFit): void {
  const movedByUser = useRef(false);
  const latestFit = useLatest(fit);

  useEffect(() => {
    movedByUser.current = false;
    const noteMove = () => (movedByUser.current = true);
    map?.on("movestart", noteMove);
    return () => void map?.off("movestart", noteMove);
  }, [map, fitKey]);

  // The delay does not start again with each new point, or a fast scan would put the fit off until its end.
  useEffect(() => {
    if (!map || !canFit) return;
    const timer = setTimeout(() => {
      if (!isOnPage(map)) return;
      const size = map.invalidateSize().getSize();
      if (movedByUser.current || size.x === 0 || size.y === 0) return;
      latestFit.current(map);
      movedByUser.current = false;
    }, fitDelayMs);
    return () => clearTimeout(timer);
  }, [map, canFit, fitKey, resultsKey, latestFit]);
}
