import type { Map as LeafletMap } from "leaflet";
import type { TileStatus } from "../api";
import { pause } from "./pause";

/** What is read of a Leaflet grid layer. Leaflet offers no public way to reach its tiles. */
export interface TileLayer {
  isLoading(): boolean;
  _tiles: Record<string, { el: HTMLElement; current: boolean; loaded?: unknown }>;
}

const sampleStep = 8;
const colorTolerance = 6;
const differingShare = 0.02;
const drawnShare = 0.3;

export function tileLayersOf(map: LeafletMap): TileLayer[] {
  const layers: TileLayer[] = [];
  map.eachLayer((layer) => {
    if ("createTile" in layer && "_tiles" in layer) layers.push(layer as unknown as TileLayer);
  });
  return layers;
}

function currentTiles(layer: TileLayer) {
  return Object.values(layer._tiles).filter((tile) => tile.current);
}

function isLoaded(layer: TileLayer): boolean {
  const tiles = currentTiles(layer);
  return !layer.isLoading() && tiles.length > 0 && tiles.every((tile) => tile.loaded);
}

/** Polls with a timer, because a hidden window gets no animation frames. A tile that failed counts as loaded. */
export async function waitForTilesReady(getLayers: () => TileLayer[], timeoutMs: number, pollMs = 100) {
  const start = Date.now();
  for (;;) {
    const layers = getLayers();
    if (layers.length > 0 && layers.every(isLoaded)) return;
    if (Date.now() - start >= timeoutMs) throw new Error("Tile loading timed out");
    await pause(pollMs);
  }
}

/** Whether RGBA pixels show anything but one flat colour. */
export function tileHasContent(samples: Uint8ClampedArray): boolean {
  const differs = (offset: number) =>
    [0, 1, 2].some((channel) => Math.abs(samples[offset + channel]! - samples[channel]!) > colorTolerance);
  let differing = 0;
  for (let offset = 0; offset < samples.length; offset += 4) if (differs(offset)) differing += 1;
  return differing > (samples.length / 4) * differingShare;
}

/** Every eighth pixel of every eighth row. Shrinking the tile to them is far quicker than reading all of it. */
function samplesOf(tile: HTMLCanvasElement): Uint8ClampedArray {
  const width = Math.ceil(tile.width / sampleStep);
  const height = Math.ceil(tile.height / sampleStep);
  const canvas = Object.assign(document.createElement("canvas"), { width, height });
  const context = canvas.getContext("2d", { willReadFrequently: true });
  if (!context) throw new Error("The tile cannot be read");
  // Puts the middle of the tile's first pixel on the middle of the first sample.
  const shift = 0.5 - 0.5 / sampleStep;
  context.imageSmoothingEnabled = false;
  context.drawImage(tile, shift, shift, tile.width / sampleStep, tile.height / sampleStep);
  return context.getImageData(0, 0, width, height).data;
}

export function tileStatus(layers: TileLayer[]): TileStatus {
  if (layers.length === 0) return "unknown";
  const canvases = layers
    .flatMap(currentTiles)
    .map((tile) => tile.el)
    .filter((element) => element instanceof HTMLCanvasElement)
    .filter((canvas) => canvas.width > 0 && canvas.height > 0);
  try {
    // Reading pixels is slow, so it stops as soon as enough tiles have shown content.
    let drawn = 0;
    return canvases.some(
      (canvas) => tileHasContent(samplesOf(canvas)) && ++drawn / canvases.length >= drawnShare,
    )
      ? "ok"
      : "missing";
  } catch {
    return "unknown";
  }
}
