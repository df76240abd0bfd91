import { readFileSync } from "node:fs";
import { createServer } from "node:https";
import { join } from "node:path";
import { expect, onTestFinished, test } from "vitest";

import { startApp } from "./support/app";
import { startGeocoder } from "./support/geocoder";
import { createHome, type Home } from "./support/home";
import { closeServer, listen } from "./support/servers";
import { publicAddress, withSystemFiles } from "./support/website";

const privateAddress = "127.0.0.44";
const placeUrl =
  "https://www.google.com/maps/place/Perth+Plumbing/@-31,115,17z/data=!3d-31.92!4d115.8055!16s";

const redirects: Record<string, string> = {
  "/shared": "/relative",
  "/relative": `https://consent.google.com/m?continue=${encodeURIComponent(placeUrl)}`,
  "/circle": "/circle",
  "/elsewhere": "https://example.com/maps/@1,2",
  "/plain": "http://maps.app.goo.gl/shared",
  "/port": "https://maps.app.goo.gl:8443/shared",
  "/private": "https://maps.google.de/shared",
};

/** Plays the short-link host, over TLS, on a public and a private address. Returns what each was asked. */
async function serveShortLinks(home: Home, certificate: string): Promise<string[]> {
  const key = join(home.tmp, "key.pem");
  const names = "subjectAltName=DNS:maps.app.goo.gl,DNS:maps.google.de";
  const newCertificate = [
    "req",
    "-x509",
    "-newkey",
    "rsa:2048",
    "-nodes",
    "-subj",
    "/CN=links",
    "-addext",
    names,
  ];
  home.run("openssl", [...newCertificate, "-keyout", key, "-out", certificate]);
  home.run("ip", ["address", "replace", `${publicAddress}/32`, "dev", "lo"]);

  const requests: string[] = [];
  for (const address of [publicAddress, privateAddress]) {
    const identity = { key: readFileSync(key), cert: readFileSync(certificate) };
    const server = createServer(identity, ({ url = "" }, response) => {
      requests.push(address + url);
      const location = redirects[url];
      response.writeHead(location ? 302 : 404, location ? { location } : {}).end();
    });
    await listen(server, address, 443);
    onTestFinished(() => closeServer(server));
  }
  return requests;
}

/** Starts the program with a hosts file and a trusted certificate that no other process sees. */
function startWithOwnNetwork(home: Home, certificate: string, geocoderUrl: string) {
  const options = withSystemFiles(home, {
    "/etc/hosts": `${publicAddress} maps.app.goo.gl\n${privateAddress} maps.google.de\n`,
    "/etc/ssl/certs/ca-certificates.crt": readFileSync(certificate, "utf8"),
  });
  return startApp({ ...options, env: { KORVALUNE_GEOCODER_URL: geocoderUrl } });
}

test("a shared link is followed to its place, and never off the map service or into a private network", async () => {
  const home = createHome();
  const certificate = join(home.tmp, "certificate.pem");
  const requests = await serveShortLinks(home, certificate);
  const geocoder = await startGeocoder();
  const app = await startWithOwnNetwork(home, certificate, geocoder.url);
  const importLink = (path: string) =>
    app.invoke("import_maps_listing", { url: `https://maps.app.goo.gl${path}` });

  expect(await importLink("/shared")).toEqual({
    business_name: "Perth Plumbing",
    latitude: -31.92,
    longitude: 115.8055,
    address: "1 Hay Street, Perth, WA",
  });
  expect(requests.splice(0)).toEqual([`${publicAddress}/shared`, `${publicAddress}/relative`]);

  const refusals: [path: string, requestCount: number, error: string][] = [
    ["/circle", 5, "Couldn't find a location in that link."],
    ["/unknown", 1, "Couldn't find a location in that link."],
    ["/elsewhere", 1, "Couldn't import that link: the link redirected to a non-Google host (not followed)"],
    ["/plain", 1, "the Maps link does not use https"],
    ["/port", 1, "the Maps link carried an explicit port"],
    ["/private", 1, "the Maps link host did not resolve to a public address; not following it"],
    [".example.com/shared", 0, "That doesn't look like a Google Maps link."],
  ];
  for (const [path, requestCount, error] of refusals) {
    await expect(importLink(path)).rejects.toThrow(error);
    expect(requests.splice(0)).toEqual(Array(requestCount).fill(publicAddress + path));
  }
  expect(geocoder.requests).toEqual([
    "/reverse?lat=-31.92&lon=115.8055&format=json&zoom=18&addressdetails=1",
  ]);
});
