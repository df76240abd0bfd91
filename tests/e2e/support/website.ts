import { readFileSync, writeFileSync } from "node:fs";
import { createServer, type IncomingHttpHeaders } from "node:http";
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

/** What a stand-in website answers to one path: a status, a page, and how long it waits before answering. */
export interface WebAnswer {
  status: number;
  body?: string | Buffer;
  delay_ms?: number;
}

const homePage = readFileSync(new URL("../../fixtures/website.html", import.meta.url));

/** The small business's home page at "/", and nothing else. */
const onlyHomePage = (path: string): WebAnswer =>
  path === "/" ? { status: 200, body: homePage } : { status: 404 };

/** Serves a small business's website on the public address until the test ends, and returns the port. Each
    answer may depend on the request's headers, as a firewall's does. */
export async function startWebsite(
  answer: (path: string, headers: IncomingHttpHeaders) => WebAnswer = onlyHomePage,
): Promise<number> {
  const server = createServer((request, response) => {
    const { status, body, delay_ms = 0 } = answer(request.url ?? "/", request.headers);
    setTimeout(() => {
      if (body === undefined) return response.writeHead(status).end();
      return response.writeHead(status, { "Content-Type": "text/html; charset=utf-8" }).end(body);
    }, delay_ms);
  });
  await listen(server, publicAddress);
  onTestFinished(() => closeServer(server));
  return portOf(server);
}
