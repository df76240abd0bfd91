import { Map as LeafletMap, type MapOptions } from "leaflet";
import { useCallback, useEffect, useState, useSyncExternalStore } from "react";
import { Basemap } from "./Basemap";
import { mapThemeEarthColor, type Flavor } from "./mapTheme";

const layoutSettleMs = 100;
const resizeSettleMs = 200;

/** Has the map measure its container again once it is laid out, and after every change of its size. */
function followContainerSize(map: LeafletMap): () => void {
  const measure = () => map.invalidateSize();
  let timer = setTimeout(measure, layoutSettleMs);
  const observer = new ResizeObserver(() => {
    clearTimeout(timer);
    timer = setTimeout(measure, resizeSettleMs);
  });
  observer.observe(map.getContainer());
  return () => {
    observer.disconnect();
    clearTimeout(timer);
  };
}

/**
 * A map with the basemap, living in the element that gets `containerRef`. The options are read once.
 * Leaflet adds classes to that element, so its own `className` must not change.
 */
export function useLeafletMap(flavor: Flavor, initialOptions: MapOptions) {
  const [options] = useState(initialOptions);
  const [map, setMap] = useState<LeafletMap | null>(null);

  const containerRef = useCallback(
    (container: HTMLDivElement) => {
      // Fading needs animation frames, without which the tiles of a hidden window would stay transparent.
      const created = new LeafletMap(container, {
        ...options,
        fadeAnimation: false,
        maxZoom: 19,
        minZoom: 2,
      });
      created.attributionControl?.setPrefix(false);
      const stopFollowing = followContainerSize(created);
      setMap(created);
      return () => {
        stopFollowing();
        // The end of a zoom animation runs on a timer that Leaflet does not cancel when the map is removed.
        Object.assign(created, { _animatingZoom: false }).remove();
      };
    },
    [options],
  );

  useEffect(() => {
    if (!map) return;
    map.getContainer().style.background = mapThemeEarthColor(flavor);
    const basemap = new Basemap(flavor).addTo(map);
    return () => void basemap.remove();
  }, [map, flavor]);

  return { containerRef, map };
}

/**
 * Whether the map is still on the page. Leaving a page removes its map as the page is taken down, but a navigation's
 * effects are cleaned up in a later task, so a timer of the page's may still fall due for the removed map.
 */
export function isOnPage(map: LeafletMap): boolean {
  return map.getContainer().isConnected;
}

/** A figure of the map that changes with the given event. */
export function useMapValue<Value>(map: LeafletMap | null, event: string, read: () => Value): Value {
  const subscribe = useCallback(
    (onChange: () => void) => {
      map?.on(event, onChange);
      return () => void map?.off(event, onChange);
    },
    [map, event],
  );
  return useSyncExternalStore(subscribe, read);
}
