import { defaultMaxListeners, once, setMaxListeners } from "node:events";
import { readFileSync } from "node:fs";
import { request } from "node:http";
import { connect } from "node:net";
import { join } from "node:path";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import { Ajv2020 } from "ajv/dist/2020.js";
import { parse } from "csv-parse/sync";
import { expect, onTestFinished, test } from "vitest";

import type { Project, Scan, ScanCompetitors, ScanResult, Schedule } from "../../ui/api/records";
import { startApp, type App } from "./support/app";
import { connectAssistant } from "./support/assistant";
import { business, rankAt } from "./support/market";
import { createProject, startAppWithDataforseo } from "./support/scans";

test("an assistant creates a project, scans it, and reads and exports what was found", async () => {
  const { app } = await startAppWithDataforseo();
  const assistant = await connectAssistant(app);
  const { name, latitude, longitude } = business;
  const input = { name, business_name: name, latitude, longitude, keywords: ["plumber"], grid_size: 3 };
  const project = await assistant.call<Project>("create_project", { input });
  const project_id = project.id;

  const { scan_id } = await assistant.call<{ scan_id: string }>("start_scan", {
    project_id,
    keyword: "plumber",
  });
  const scan = await assistant.call<Scan>("get_scan", { id: scan_id, wait_seconds: 120 });
  expect(scan).toMatchObject({ status: "completed", completed_points: 9 });

  const results = await assistant.call<ScanResult[]>("get_scan_results", { id: scan_id });
  expect(results.map((point) => point.rank)).toEqual(results.map(rankAt));
  const { competitors } = await assistant.call<ScanCompetitors>("get_scan_competitors", {
    project_id,
    scan_id,
  });
  expect(competitors.find((each) => each.is_target)?.name).toBe(name);
  expect(await assistant.call("get_competitor_trends", { project_id, limit: 2 })).toHaveLength(2);
  expect(await assistant.call("get_keyword_history", { project_id })).toMatchObject({
    keywords: [{ keyword: "plumber", scans: [{ scan_id, source: "dataforseo", cost_usd: 0.018 }] }],
  });

  const path = join(app.home.downloads, "ranks.csv");
  expect(await assistant.call("export_csv", { scan_id, path })).toEqual({ exported: true, path });
  expect(parse(readFileSync(path), { columns: true })).toHaveLength(9);

  const schedule = await assistant.call<Schedule>("create_schedule", {
    input: {
      project_id,
      frequency: "monthly",
      day_of_month: 1,
      time_of_day: "09:00",
      enabled: true,
      scan_all_keywords: true,
    },
  });
  await assistant.call("update_schedule", { schedule: { ...schedule, enabled: false } });
  expect(await assistant.call("get_project_schedules", { project_id })).toMatchObject([{ enabled: false }]);
  await assistant.call("delete_project", { id: project_id });
  expect(await assistant.call("get_schedules")).toEqual([]);
});

test("the official client lists tools with valid schemas, and gets every prompt", async () => {
  const { client } = await connectAssistant(await startApp());
  const { tools } = await client.listTools();
  expect([tools[0]?.name, tools.at(-1)?.name]).toEqual(["cancel_scan", "update_settings"]);
  for (const { inputSchema } of tools) new Ajv2020({ validateFormats: false }).compile(inputSchema);

  const { prompts } = await client.listPrompts();
  expect(prompts.map(({ name }) => name)).toEqual(["korvalune-client-report", "korvalune-prospect-report"]);
  for (const { name, arguments: parameters = [] } of prompts) {
    const given = Object.fromEntries(parameters.map((each) => [each.name, `my-${each.name}`]));
    const plain = JSON.stringify(await client.getPrompt({ name }));
    const filled = JSON.stringify(await client.getPrompt({ name, arguments: given }));
    expect(
      Object.values(given).filter((value) => filled.includes(value) && !plain.includes(value)),
    ).toHaveLength(parameters.length);
  }
});

/** Sends exactly these bytes, and returns all that comes back before the program closes the connection. */
async function exchange(app: App, headers: Record<string, string>, body: string, length = body.length) {
  const all = {
    Host: "127.0.0.1",
    Accept: "application/json, text/event-stream",
    "Content-Type": "application/json",
    "Content-Length": length,
    Connection: "close",
    ...headers,
  };
  const lines = Object.entries(all).map(([name, value]) => `${name}: ${value}\r\n`);
  const socket = connect(app.mcpPort, "127.0.0.1");
  let answer = "";
  socket.on("data", (bytes) => (answer += bytes.toString()));
  socket.write(`POST /mcp HTTP/1.1\r\n${lines.join("")}\r\n${body}`);
  // Being cut off while still sending is one of the right answers.
  await once(socket, "close").catch(() => {});
  return answer;
}

test("hostile requests are refused, the next call works, and the token shows nowhere", async () => {
  const app = await startApp();
  const rotated = await app.invoke<string>("rotate_mcp_token");
  const assistant = await connectAssistant(app);
  const admitted = { Authorization: `Bearer ${assistant.token}` };
  // One after another: a client that lags in sending its request's head is turned away unanswered, as a
  // Node that is busy sending another's 100 MB can.
  const refusals: [RegExp, () => Promise<string>][] = [
    [/^HTTP\/1.1 401/, () => exchange(app, {}, "{}")],
    [/^HTTP\/1.1 401/, () => exchange(app, { Authorization: `Bearer ${rotated}` }, "{}")],
    [/^HTTP\/1.1 403/, () => exchange(app, { ...admitted, Host: "evil.example" }, "{}")],
    [/^HTTP\/1.1 400/, () => exchange(app, admitted, '{"jsonrpc":')],
    [/^HTTP\/1.1 400/, () => exchange(app, admitted, "[".repeat(100_000))],
    [/^HTTP\/1.1 413|^$/, () => exchange(app, admitted, "x".repeat(100_000_000))],
    [/^HTTP\/1.1 408/, () => exchange(app, admitted, '{"jsonrpc"', 100)],
  ];
  for (const [refusal, answer] of refusals) {
    expect(await answer()).toMatch(refusal);
    expect(await assistant.call("get_projects")).toEqual([]);
  }

  const settings = { ...(await assistant.call<object>("get_settings")), mcp_token: assistant.token };
  const shown = [await assistant.call("update_settings", { settings }), await assistant.call("get_logs")];
  const logFile = readFileSync(join(app.home.dataDir, "logs/Korvalune.log"), "utf8");
  expect(JSON.stringify([shown, logFile, app.process.stdout, app.process.stderr])).not.toContain(
    assistant.token,
  );
});

test("a waiting call holds up neither other calls nor quitting", async () => {
  const app = await startApp();
  const assistant = await connectAssistant(app);
  const project = await createProject(app);
  app.home.sql(`INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points)
                VALUES ('endless', '${project.id}', 'plumber', 'running', 9, 0)`);

  let isWaiting = true;
  const waiting = assistant.call("get_scan", { id: "endless", wait_seconds: 120 });
  void waiting.catch(() => {}).finally(() => (isWaiting = false));
  expect(await assistant.call("get_scan", { id: "endless", wait_seconds: 1 })).toMatchObject({
    status: "running",
  });
  expect(isWaiting).toBe(true);

  void app.quit();
  await expect.poll(() => app.process.running).toBe(false);
  expect(await app.process.exited).toBe(0);
});

test("a long wait outlasts the client's patience only while the client hears how it goes", async () => {
  const app = await startApp();
  const { client } = await connectAssistant(app);
  const project = await createProject(app);
  app.home.sql(`INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points)
                VALUES ('silent', '${project.id}', 'plumber', 'running', 9, 0),
                       ('heard', '${project.id}', 'plumber', 'running', 9, 0)`);
  const started = Date.now();
  const statusOf = (result: object) =>
    (JSON.parse((result as { content: [{ text: string }] }).content[0].text) as Scan).status;

  // The client's own patience: a minute for a silent call, and five seconds after each sign of life.
  const silent = client.callTool({ name: "get_scan", arguments: { id: "silent", wait_seconds: 90 } });
  const progress: number[] = [];
  const heard = client.callTool(
    { name: "get_scan", arguments: { id: "heard", wait_seconds: 90 } },
    undefined,
    {
      timeout: 5_000,
      resetTimeoutOnProgress: true,
      onprogress: (each) => progress.push(each.progress),
    },
  );

  expect(statusOf(await silent)).toBe("running");
  expect(Date.now() - started).toBeGreaterThan(49_000);
  expect(Date.now() - started).toBeLessThan(56_000);
  app.home.sql(`UPDATE scans SET status = 'completed', completed_points = 9 WHERE id = 'heard'`);
  expect(statusOf(await heard)).toBe("completed");
  expect(progress.length).toBeGreaterThan(20);
  expect(progress).toEqual([...progress].sort((left, right) => left - right));
});

/** Whether a call was answered or told to retry; anything else, such as a cut connection, is thrown. */
async function answeredOrToldToRetry(call: Promise<unknown>): Promise<"answered" | "retry"> {
  try {
    await call;
    return "answered";
  } catch (error) {
    if (/Service Unavailable: too many connections/.test(String(error))) return "retry";
    throw error;
  }
}

/** Another client, which keeps asking on new connections that each need a place, until it is stopped. */
function keepAsking(app: App, token: string): () => Promise<void> {
  let isAsking = true;
  const ask = () =>
    new Promise<void>((resolve) => {
      const headers = { Authorization: `Bearer ${token}` };
      request({ host: "127.0.0.1", port: app.mcpPort, path: "/mcp/elsewhere", agent: false, headers })
        .on("response", (response) => response.resume().on("end", resolve))
        .on("error", () => resolve())
        .end();
    });
  const askers = Array.from({ length: 4 }, async () => {
    while (isAsking) await ask();
  });
  return async () => {
    isAsking = false;
    await Promise.all(askers);
  };
}

test("tokenless connections leave the door open, and bursts of one client's parallel calls are served or told to retry", async () => {
  const app = await startApp();
  const held = Array.from({ length: 300 }, () => connect(app.mcpPort, "127.0.0.1").resume());
  const closedAt = held.map((socket) => once(socket, "close").then(() => Date.now()));
  await Promise.all(held.map((socket) => once(socket, "connect")));
  const opened = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 600));
  // Each of the client's thousands of calls listens for the end of its transport.
  const usualListeners = defaultMaxListeners;
  setMaxListeners(10_000);
  onTestFinished(() => setMaxListeners(usualListeners));
  const assistant = await connectAssistant(app);
  expect(await assistant.call("get_projects")).toEqual([]);
  expect(Date.now() - opened).toBeLessThan(2_000);
  expect(Math.max(...(await Promise.all(closedAt))) - opened).toBeLessThan(3_000);

  // Among the calls of another client that keeps the door busy.
  const stopAsking = keepAsking(app, assistant.token);
  for (const count of [300, 1000, 300, 1000]) {
    const outcomes = await Promise.all(
      Array.from({ length: count }, () => answeredOrToldToRetry(assistant.call("get_projects"))),
    );
    expect(outcomes.filter((outcome) => outcome === "answered").length).toBeGreaterThan(100);
    // The same client's next sessions go out on the connections that the burst left open.
    for (let session = 0; session < 15; session++) {
      const another = connectAssistant(app, assistant.token);
      await answeredOrToldToRetry(another.then((client) => client.call("get_projects")));
    }
  }
  await stopAsking();
});

/**
 * Another assistant's process, which makes `calls` calls at once; how many were answered and how many told to
 * retry, once all are in. Any other outcome, such as a cut connection, fails the test.
 */
async function burstElsewhere(app: App, token: string, calls: number): Promise<Record<string, number>> {
  const args = ["tests/e2e/support/assistant-process.mjs", String(app.mcpPort), token, String(calls)];
  const other = app.home.spawn(process.execPath, args);
  await expect.poll(() => other.stdout || !other.running, { timeout: 200_000 }).toBeTruthy();
  expect(other.stderr).not.toMatch(/Error/);
  const outcomes = JSON.parse(other.stdout) as Record<string, number>;
  expect(Object.keys(outcomes).filter((outcome) => outcome !== "answered" && outcome !== "retry")).toEqual(
    [],
  );
  return outcomes;
}

test("a burst of one assistant's calls leaves room for another to connect at once, and two bursts at once are both answered", async () => {
  const app = await startApp();
  const token = await app.invoke<string>("rotate_mcp_token");
  expect((await burstElsewhere(app, token, 1000)).answered).toBeGreaterThan(100);
  // The official client does not retry a refusal: it connects now, or the assistant fails to start.
  const assistant = await connectAssistant(app, token);
  expect(await assistant.call("get_projects")).toEqual([]);

  const bursts = await Promise.all([burstElsewhere(app, token, 1000), burstElsewhere(app, token, 1000)]);
  for (const outcomes of bursts) expect(outcomes.answered).toBeGreaterThan(100);
  expect(await assistant.call("get_projects")).toEqual([]);
});

test("a flood of new sessions ends none that is in use, and those that find no room are told to retry", async () => {
  const app = await startApp();
  const assistant = await connectAssistant(app);
  const initialize = async () => {
    const response = await fetch(`http://127.0.0.1:${app.mcpPort}/mcp`, {
      method: "POST",
      headers: {
        Authorization: `Bearer ${assistant.token}`,
        "Content-Type": "application/json",
        Accept: "application/json, text/event-stream",
      },
      body: JSON.stringify({
        jsonrpc: "2.0",
        id: 0,
        method: "initialize",
        params: {
          protocolVersion: "2025-06-18",
          capabilities: {},
          clientInfo: { name: "flood", version: "1" },
        },
      }),
    });
    await response.text();
    return { status: response.status, retryAfter: Number(response.headers.get("Retry-After")) };
  };
  const answers = [];
  for (let round = 0; round < 20; round++)
    answers.push(...(await Promise.all(Array.from({ length: 50 }, initialize))));

  expect(answers.filter(({ status }) => status === 200)).toHaveLength(511);
  const refused = answers.filter(({ status }) => status !== 200);
  expect(refused.every(({ status, retryAfter }) => status === 503 && retryAfter >= 1)).toBe(true);
  expect(await assistant.client.ping()).toEqual({});
  expect(await assistant.call("get_projects")).toEqual([]);
});

test("a second initialize of an open session, alone or in a batch, is refused, and the session serves on", async () => {
  const app = await startApp();
  const assistant = await connectAssistant(app);
  const { sessionId } = assistant.client.transport as StreamableHTTPClientTransport;
  const again = new StreamableHTTPClientTransport(new URL(`http://127.0.0.1:${app.mcpPort}/mcp`), {
    sessionId,
    requestInit: { headers: { Authorization: `Bearer ${assistant.token}` } },
  });
  await again.start();
  onTestFinished(() => again.close());
  const initialize = {
    jsonrpc: "2.0" as const,
    id: 1,
    method: "initialize",
    params: { protocolVersion: "2025-03-26", capabilities: {}, clientInfo: { name: "again", version: "1" } },
  };
  for (const message of [initialize, [{ jsonrpc: "2.0" as const, id: 2, method: "ping" }, initialize]]) {
    await expect(again.send(message)).rejects.toMatchObject({
      code: 400,
      message: expect.stringMatching(/"code":-32600,"message":"Invalid Request: Server already initialized"/),
    });
  }
  expect(await assistant.call("get_projects")).toEqual([]);
});
