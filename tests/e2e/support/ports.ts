import { createServer } from "node:net";

// Each worker counts through a range of its own below the ephemeral ports, so nobody can take a port between
// the moment it is chosen and the moment the program binds it. The step leaves room for the MCP server's
// nine spare ports.
const portsPerWorker = 2000;
const portStep = 10;
const first = 10_000 + portsPerWorker * Number(process.env.VITEST_POOL_ID ?? 0);
let taken = 0;

function isFree(port: number): Promise<boolean> {
  return new Promise((resolve) => {
    const server = createServer().once("error", () => resolve(false));
    server.listen(port, "127.0.0.1", () => server.close(() => resolve(true)));
  });
}

export async function freePort(): Promise<number> {
  for (;;) {
    const port = first + ((taken++ * portStep) % portsPerWorker);
    if (await isFree(port)) return port;
  }
}
