import { readFileSync } from "node:fs";
import { PNG } from "pngjs";
import { onTestFinished } from "vitest";

import type { AppOptions } from "./app";
import { startAppWithDataforseo } from "./scans";
import { startTileServer } from "./tile-server";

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

  /** As "#rrggbb". */
  colorAt(x: number, y: number): string {
    const offset = (y * this.image.width + x) * 4;
    return `#${this.image.data.toString("hex", offset, offset + 3)}`;
  }

  /** How many pixels have exactly that colour. */
  area(color: string): number {
    const { data } = this.image;
    const wanted = Number.parseInt(color.slice(1), 16);
    let count = 0;
    for (let offset = 0; offset < data.length; offset += 4)
      if (data.readUIntBE(offset, 3) === wanted) count += 1;
    return count;
  }

  share(color: string): number {
    return this.area(color) / (this.image.width * this.image.height);
  }
}

export const markerColors = { green: "#22c55e", yellow: "#eab308", red: "#dc2626", absent: "#6b7280" };
