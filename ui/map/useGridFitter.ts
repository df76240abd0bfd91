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
  /** What lies over the map, such as an open point panel. It leaves another room for the grid. */
  layoutKey: string;
  fit(map: LeafletMap): void;
  /** The boxes over the map. A change of their size, such as a legend that gains a row, changes the room too. */
  coverings(): Element[];
}

const fitDelayMs = 100;
/** The map measures itself anew a while after its container stopped changing, and the boxes over it follow that. */
const resizeFitDelayMs = 100;

/**
 * Fits the view to each set of results, and again whenever the room for the grid changes, as it does with a
 * new window size, interface scale or panel, but no more once the user has moved it.
 */
export function useGridFitter(map: LeafletMap | null, grid: GridFit): void {
  const { canFit, fitKey, resultsKey, layoutKey } = grid;
  const movedByUser = useRef(false);
  const latestCoverings = useLatest(grid.coverings);
  const fitNow = useLatest(() => {
    if (!map || !isOnPage(map)) return;
    const size = map.invalidateSize().getSize();
    if (movedByUser.current || size.x === 0 || size.y === 0) return;
    grid.fit(map);
    movedByUser.current = false;
  });

  useEffect(() => {
    movedByUser.current = false;
    const noteMove = () => (movedByUser.current = true);
    map?.on("movestart", noteMove);
    return () => void map?.off("movestart", noteMove);
  }, [map, fitKey]);

  // The delay does not start again with each new point, or a fast scan would put the fit off until its end.
  useEffect(() => {
    if (!map || !canFit) return;
    const timer = setTimeout(() => fitNow.current(), fitDelayMs);
    return () => clearTimeout(timer);
  }, [map, canFit, fitKey, resultsKey, layoutKey, fitNow]);

  useEffect(() => {
    if (!map || !canFit) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const refit = () => {
      clearTimeout(timer);
      timer = setTimeout(() => fitNow.current(), resizeFitDelayMs);
    };
    const observer = new ResizeObserver(refit);
    for (const covering of latestCoverings.current()) observer.observe(covering);
    map.on("resize", refit);
    return () => {
      clearTimeout(timer);
      observer.disconnect();
      map.off("resize", refit);
    };
  }, [map, canFit, layoutKey, fitNow, latestCoverings]);
}
