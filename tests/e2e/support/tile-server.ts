import { createServer } from "node:http";

import { closeServer, listen, loopbackUrl } from "./servers";
import { stripedWorldArchive } from "./tile-archive";

/** The colours in which a map theme draws the stand-in's stripes. Water shows only where a tile was drawn. */
export const basemapColors = {
  dark: { land: "#1f1f1f", water: "#31353f" },
  light: { land: "#e2dfda", water: "#80deea" },
};

export interface TileServer {
  /** The value for KORVALUNE_TILES_URL. */
  url: string;
  /** While true, every request is answered with 503. */
  isDown: boolean;
  close(): Promise<void>;
}

/** Stands in for the basemap's host: one archive, read across origins by byte ranges. */
export async function startTileServer(archive: Buffer = stripedWorldArchive()): Promise<TileServer> {
  const server = createServer((request, response) => {
    response.setHeader("Access-Control-Allow-Origin", "*");
    response.setHeader("Access-Control-Allow-Headers", "Range, If-Match");
    response.setHeader("Access-Control-Expose-Headers", "Content-Range");
    response.setHeader("Cache-Control", "no-store");
    if (request.method === "OPTIONS") return response.writeHead(204).end();
    if (host.isDown) return response.writeHead(503).end();

    const range = /^bytes=(\d+)-(\d+)$/.exec(request.headers.range ?? "");
    if (!range) return response.writeHead(200).end(archive);
    const first = Number(range[1]);
    const part = archive.subarray(first, Number(range[2]) + 1);
    response.setHeader("Content-Range", `bytes ${first}-${first + part.length - 1}/${archive.length}`);
    response.setHeader("Content-Length", part.length);
    return response.writeHead(206).end(part);
  });
  await listen(server);

  const host: TileServer = {
    url: `${loopbackUrl(server)}/basemap.pmtiles`,
    isDown: false,
    close: () => closeServer(server),
  };
  return host;
}
