import { ignoreFailure } from "../../api";
import { pause } from "../pause";
import type { MapOperations, ScanMapHandle } from "../ScanMap";
import { photograph, type MapImage } from "./photograph";

const captureClass = "exporting-map-image";
const tileTimeoutMs = 10_000;
const maplessWaitMs = 3000;

async function awaitBasemap(map: MapOperations): Promise<void> {
  map.invalidateMap();
  await map
    .waitForTilesReady(tileTimeoutMs)
    .catch(() => console.warn("[ScanDetail] Tile load timed out, capturing with whatever is rendered."));
  if (map.tileStatus() !== "missing") return;

  console.warn("[ScanDetail] Basemap tiles are blank; redrawing once before capture.");
  map.redrawTiles();
  await map.waitForTilesReady(tileTimeoutMs).catch(ignoreFailure);
}

/**
 * Photographs a scan map as a PNG of twice its size, once its tiles are drawn or have been given up on.
 * Leaves the capture styling on: the caller ends it with `endCaptureStyling`, whatever the outcome.
 */
export async function captureMapImage({ element, map }: ScanMapHandle): Promise<MapImage | null> {
  await (map ? awaitBasemap(map) : pause(maplessWaitMs));
  element.classList.add(captureClass);
  return photograph(element);
}

export function endCaptureStyling({ element }: ScanMapHandle): void {
  element.classList.remove(captureClass);
}
