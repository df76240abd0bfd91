// Another assistant, in a process of its own and so on connections of its own: the official client, which
// connects, makes as many calls at once as it is told, prints how they went, and stays connected, its
// connections as the calls left them, until it is ended.
// Usage: node assistant-process.mjs PORT TOKEN CALLS
import { setMaxListeners } from "node:events";

import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";

const [port, token, calls] = process.argv.slice(2);
// Each call listens for the end of its transport.
setMaxListeners(10_000);
const client = new Client({ name: "another-assistant", version: "1" });
await client.connect(
  new StreamableHTTPClientTransport(new URL(`http://127.0.0.1:${port}/mcp`), {
    requestInit: { headers: { Authorization: `Bearer ${token}` } },
  }),
);

const call = () =>
  client.callTool({ name: "get_projects", arguments: {} }, undefined, { timeout: 200_000 }).then(
    () => "answered",
    (error) => (/Service Unavailable: too many connections/.test(String(error)) ? "retry" : String(error)),
  );
const outcomes = await Promise.all(Array.from({ length: Number(calls) }, call));
const counts = {};
for (const outcome of outcomes) counts[outcome] = (counts[outcome] ?? 0) + 1;
console.log(JSON.stringify(counts));
setInterval(() => {}, 60_000);
