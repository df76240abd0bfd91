import { createServer } from "node:http";
import { onTestFinished } from "vitest";

import { closeServer, listen, loopbackUrl } from "./servers";

const place = { lat: "-31.92", lon: "115.8055", display_name: "1 Hay Street, Perth, Australia" };
const placeAddress = { house_number: "1", road: "Hay Street", city: "Perth", "ISO3166-2-lvl4": "AU-WA" };

/**
 * Stands in for the geocoding service until the test ends. It knows one place: 1 Hay Street, Perth.
 * `url` is the value for KORVALUNE_GEOCODER_URL.
 */
export async function startGeocoder(): Promise<{ url: string; requests: string[] }> {
  const requests: string[] = [];
  const server = createServer(({ url = "" }, response) => {
    requests.push(url);
    response.end(JSON.stringify(url.startsWith("/search") ? [place] : { ...place, address: placeAddress }));
  });
  await listen(server);
  onTestFinished(() => closeServer(server));
  return { url: loopbackUrl(server), requests };
}
