import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import { onTestFinished } from "vitest";

import type { App } from "./app";

/** An AI assistant's side of the program: the official MCP client, connected with a token. */
export class Assistant {
  constructor(
    readonly client: Client,
    readonly token: string,
  ) {}

  /** The tool's reply. A refusal is thrown as "refused: …", a JSON-RPC error as "MCP error -32603: …". */
  async call<Reply = unknown>(name: string, args: Record<string, unknown> = {}): Promise<Reply> {
    const result = await this.client.callTool({ name, arguments: args }, undefined, { timeout: 200_000 });
    const [{ text }] = result.content as [{ text: string }];
    if (result.isError) throw new Error(`refused: ${text}`);
    return JSON.parse(text) as Reply;
  }
}

/** Makes a new token, as the user would, unless given one, and connects with it until the test ends. */
export async function connectAssistant(app: App, given?: string): Promise<Assistant> {
  const token = given ?? (await app.invoke<string>("rotate_mcp_token"));
  const client = new Client({ name: "test-assistant", version: "1" });
  await client.connect(
    new StreamableHTTPClientTransport(new URL(`http://127.0.0.1:${app.mcpPort}/mcp`), {
      requestInit: { headers: { Authorization: `Bearer ${token}` } },
    }),
  );
  onTestFinished(() => client.close());
  return new Assistant(client, token);
}
