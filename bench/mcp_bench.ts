import { Agent, request, type IncomingMessage } from "node:http";
import { text } from "node:stream/consumers";
import { setTimeout as pause } from "node:timers/promises";
import { expect, test } from "vitest";

import { startApp } from "../tests/e2e/support/app";
import { freePort } from "../tests/e2e/support/ports";
import { createProject } from "../tests/e2e/support/scans";
import { waitFor } from "../tests/e2e/support/wait";
import { median, reportFigure } from "./support/figures";
import { ownMemoryKib } from "./support/processes";

const roundCount = 9;

/** A client that does as little as it can, so that the time measured is the server's. */
class Session {
  private readonly agent = new Agent({ keepAlive: true });
  private readonly headers: Record<string, string>;
  private lastId = 0;

  constructor(
    private readonly port: number,
    token: string,
  ) {
    this.headers = {
      Authorization: `Bearer ${token}`,
      Accept: "application/json, text/event-stream",
      "Content-Type": "application/json",
    };
  }

  async open(): Promise<this> {
    const clientInfo = { name: "bench", version: "1" };
    await this.ask("initialize", { protocolVersion: "2025-06-18", capabilities: {}, clientInfo });
    return this;
  }

  async ask(method: string, params: object = {}): Promise<void> {
    const answer = await this.send(
      "POST",
      JSON.stringify({ jsonrpc: "2.0", id: ++this.lastId, method, params }),
    );
    if (!answer.includes('"result"') || answer.includes('"isError":true')) throw new Error(answer);
  }

  async close(): Promise<void> {
    await this.send("DELETE", "");
    this.agent.destroy();
  }

  private async send(method: string, body: string): Promise<string> {
    const { agent, port, headers } = this;
    const response = await new Promise<IncomingMessage>((resolve, reject) =>
      request({ host: "127.0.0.1", path: "/mcp", agent, port, method, headers }, resolve)
        .on("error", reject)
        .end(body),
    );
    headers["Mcp-Session-Id"] ??= String(response.headers["mcp-session-id"]);
    return text(response);
  }
}

async function millisecondsFor(count: number, action: () => Promise<void>): Promise<number> {
  const started = performance.now();
  for (let done = 0; done < count; done++) await action();
  return performance.now() - started;
}

async function typicalMilliseconds(action: () => Promise<void>): Promise<number> {
  const rounds = [];
  for (let round = 0; round < roundCount; round++) rounds.push(await millisecondsFor(500, action));
  return median(rounds);
}

test("the MCP endpoint", async () => {
  const app = await startApp({ args: ["--minimized"] });
  const token = await app.invoke<string>("rotate_mcp_token");
  const { id } = await createProject(app);
  const session = await new Session(app.mcpPort, token).open();
  const getProject = () => session.ask("tools/call", { name: "get_project", arguments: { id } });

  const port = await freePort();
  const server = app.home.spawn(process.execPath, ["bench/support/reference-mcp-server.mjs", String(port)]);
  await waitFor("the reference server", () => server.stdout);
  const reference = await new Session(port, token).open();
  const theirs = await typicalMilliseconds(() => reference.ask("tools/call", { name: "empty" }));
  reportFigure(
    "MCP calls a second: get_project / empty tool on the official server",
    theirs / (await typicalMilliseconds(getProject)),
    { at_least: 2 },
  );

  const before = ownMemoryKib(app.process.pid);
  await millisecondsFor(10_000, getProject);
  await millisecondsFor(1000, async () => (await new Session(app.mcpPort, token).open()).close());
  reportFigure(
    "MCP memory: after 10,000 calls and 1,000 sessions / before",
    ownMemoryKib(app.process.pid) / before,
    { at_most: 1.05 },
  );

  const ping = () => session.ask("ping");
  const alone = await typicalMilliseconds(ping);
  app.home.sql(`INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points)
                VALUES ('endless', '${id}', 'plumber', 'running', 9, 0)`);
  let waiting = 50;
  const wait = { name: "get_scan", arguments: { id: "endless", wait_seconds: 120 } };
  const waits = Array.from({ length: waiting }, () => session.ask("tools/call", wait).then(() => waiting--));
  await pause(1000);
  reportFigure("MCP ping: beside 50 waiting calls / alone", (await typicalMilliseconds(ping)) / alone, {
    at_most: 2,
  });
  expect(waiting).toBe(waits.length);
  app.home.sql("UPDATE scans SET status = 'failed'");
  await Promise.all(waits);
});
