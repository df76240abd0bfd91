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
    return this.markerPatches().map(({ name }) => name);
  }

  /** For each marker, from the top down, how many pixels of the given colour lie inside the box around it. */
  inkInMarkers(color: string): number[] {
    const { width } = this.image;
    const ink = this.pixelsOf(color);
    return this.markerPatches().map(({ pixels }) => {
      const [columns, rows] = [
        pixels.map((pixel) => pixel % width),
        pixels.map((pixel) => Math.floor(pixel / width)),
      ];
      const [left, right, top, bottom] = [
        Math.min(...columns),
        Math.max(...columns),
        Math.min(...rows),
        Math.max(...rows),
      ];
      return ink.filter((pixel) => {
        const [column, row] = [pixel % width, Math.floor(pixel / width)];
        return column > left && column < right && row > top && row < bottom;
      }).length;
    });
  }

  private markerPatches(): { name: string; pixels: number[] }[] {
    const patches = Object.entries(markerColors).flatMap(([name, color]) => {
      const unvisited = new Set(this.pixelsOf(color));
      return [...unvisited].flatMap((pixel) => {
        const pixels = this.takePatch(unvisited, pixel);
        return pixels.length > 2000 ? [{ name, pixels }] : [];
      });
    });
    return patches.sort((a, b) => a.pixels[0]! - b.pixels[0]!);
  }

  private pixelsOf(color: string): number[] {
    const { data } = this.image;
    const wanted = Number.parseInt(color.slice(1), 16);
    const pixels = [];
    for (let pixel = 0; pixel < data.length / 4; pixel++)
      if (data.readUIntBE(pixel * 4, 3) === wanted) pixels.push(pixel);
    return pixels;
  }

  /** Removes the pixels that are connected to the given one, and gives them, the given one first. */
  private takePatch(pixels: Set<number>, start: number): number[] {
    const { width } = this.image;
    const patch = pixels.delete(start) ? [start] : [];
    for (const pixel of patch)
      patch.push(
        ...[pixel - 1, pixel + 1, pixel - width, pixel + width].filter((next) => pixels.delete(next)),
      );
    return patch;
  }
}
