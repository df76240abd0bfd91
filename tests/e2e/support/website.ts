import { readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";
import { onTestFinished } from "vitest";

import { programPath, type AppOptions } from "./app";
import type { Home } from "./home";
import { closeServer, listen, portOf } from "./servers";

/** An address of the tests' own network that the private-address guard admits. */
export const publicAddress = "203.0.113.10";

/** Options for `startApp`, by which that program alone finds these files in place of the system's. */
export function withSystemFiles(
  home: Home,
  replacements: Record<string, string>,
  args: string[] = [],
): AppOptions {
  const mounts = Object.entries(replacements).map(([path, text], index) => {
    const replacement = join(home.path, `system-file-${index}`);
    writeFileSync(replacement, text);
    return `mount --bind '${replacement}' '${path}'`;
  });
  const script = [...mounts, 'exec "$0" "$@"'].join(" && ");
  return { home, binary: "unshare", args: ["--mount", "sh", "-c", script, programPath, ...args] };
}

/** Serves a small business's home page on the public address until the test ends, and returns the port. */
export async function startWebsite(): Promise<number> {
  const page = readFileSync(new URL("../../fixtures/website.html", import.meta.url));
  const server = createServer((request, response) => {
    if (request.url !== "/") return response.writeHead(404).end();
    return response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" }).end(page);
  });
  await listen(server, publicAddress);
  onTestFinished(() => closeServer(server));
  return portOf(server);
}
