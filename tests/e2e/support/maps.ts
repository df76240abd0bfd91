import { readFileSync } from "node:fs";
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import { json } from "node:stream/consumers";

import { listingsAround, type Listing, type Search } from "./market";
import { closeServer, listen, loopbackUrl } from "./servers";

/** What the search page shows; tests/fixtures/maps/search.html explains each. */
export interface SearchView {
  view?: "consent" | "blocked" | "no_results" | "place" | "strange";
  businesses?: Listing[];
  stall_after?: number;
}

const fixture = (name: string) =>
  readFileSync(new URL(`../../fixtures/maps/${name}`, import.meta.url), "utf8");

/** The place page of the tracked business as a signed-out visitor gets it: today's hours alone, no reviews. */
export const signedOutPlacePage = fixture("place-signed-out.html");

/** Stands in for the map site: its search page, which answers by the browser's position, and a place page. */
export class MapSite {
  /** By default the market of "./market". It may also hold the answer back. */
  answer: (search: Search) => SearchView | Promise<SearchView> = (search) => ({
    businesses: listingsAround(search),
  });
  /** The HTML of every place page. By default the profile of the market's tracked business. */
  placePage = fixture("place.html");

  readonly searches: Search[] = [];

  private readonly searchPage = fixture("search.html");
  private readonly server = createServer((request, response) => void this.serve(request, response));

  static async start(): Promise<MapSite> {
    const site = new MapSite();
    await listen(site.server);
    return site;
  }

  /** For `startApp`. */
  get env(): { KORVALUNE_MAPS_URL: string } {
    return { KORVALUNE_MAPS_URL: loopbackUrl(this.server) };
  }

  close(): Promise<void> {
    return closeServer(this.server);
  }

  private async serve(request: IncomingMessage, response: ServerResponse): Promise<unknown> {
    if (request.url === "/stand-in/search") {
      const search = (await json(request)) as Search;
      this.searches.push(search);
      return response.end(JSON.stringify(await this.answer(search)));
    }
    response.setHeader("Content-Type", "text/html; charset=utf-8");
    if (request.url?.startsWith("/maps/search/")) return response.end(this.searchPage);
    if (request.url?.startsWith("/maps/place/")) return response.end(this.placePage);
    return response.writeHead(404).end();
  }
}
