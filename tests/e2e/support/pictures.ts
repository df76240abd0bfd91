import { readFileSync } from "node:fs";
import { PNG } from "pngjs";
import { onTestFinished } from "vitest";

import type { AppOptions } from "./app";
import { startAppWithDataforseo } from "./scans";
import { startTileServer } from "./tile-server";

const markerColors = { green: "#22c55e", yellow: "#eab308", red: "#dc2626", grey: "#6b7280" };

/** For the current test: the program with stand-ins for its searches and its basemap. */
export async function startAppWithMaps(options: AppOptions = {}) {
  const tiles = await startTileServer();
  onTestFinished(() => tiles.close());
  const env = { KORVALUNE_TILES_URL: tiles.url, ...options.env };
  return { tiles, ...(await startAppWithDataforseo({ ...options, env })) };
}

/** An exported picture of a map. Reading it checks the PNG's checksums. */
export class Picture {
  private readonly image: PNG;

  constructor(path: string) {
    this.image = PNG.sync.read(readFileSync(path));
  }

  get size(): [number, number] {
    return [this.image.width, this.image.height];
  }

  /** How many pixels have exactly that colour, given as "#rrggbb". */
  area(color: string): number {
    return this.pixelsOf(color).length;
  }

  share(color: string): number {
    return this.area(color) / (this.image.width * this.image.height);
  }

  /** The names of the markers' colours, from the top down. A marker is a patch far larger than a legend's dot. */
  markers(): string[] {
    const tops = Object.entries(markerColors).flatMap(([name, color]) => {
      const unvisited = new Set(this.pixelsOf(color));
      return [...unvisited]
        .filter((pixel) => this.takePatch(unvisited, pixel) > 2000)
        .map((top) => ({ name, top }));
    });
    return tops.sort((a, b) => a.top - b.top).map(({ name }) => name);
  }

  private pixelsOf(color: string): number[] {
    const { data } = this.image;
    const wanted = Number.parseInt(color.slice(1), 16);
    const pixels = [];
    for (let pixel = 0; pixel < data.length / 4; pixel++)
      if (data.readUIntBE(pixel * 4, 3) === wanted) pixels.push(pixel);
    return pixels;
  }

  /** Removes the pixels that are connected to the given one, and counts them. */
  private takePatch(pixels: Set<number>, start: number): number {
    const { width } = this.image;
    const patch = pixels.delete(start) ? [start] : [];
    for (const pixel of patch)
      patch.push(
        ...[pixel - 1, pixel + 1, pixel - width, pixel + width].filter((next) => pixels.delete(next)),
      );
    return patch.length;
  }
}
