// The official TypeScript MCP server with one empty tool, for one session, on the port given.
import { randomUUID } from "node:crypto";
import { createServer } from "node:http";
import { argv, stdout } from "node:process";
import { McpServer } from "@modelcontextprotocol/sdk/server/mcp.js";
import { StreamableHTTPServerTransport } from "@modelcontextprotocol/sdk/server/streamableHttp.js";

const server = new McpServer({ name: "reference", version: "1" });
server.registerTool("empty", {}, () => ({ content: [] }));
const transport = new StreamableHTTPServerTransport({ sessionIdGenerator: randomUUID });
await server.connect(transport);

createServer((request, response) => transport.handleRequest(request, response)).listen(
  Number(argv[2]),
  "127.0.0.1",
  () => stdout.write("listening\n"),
);
