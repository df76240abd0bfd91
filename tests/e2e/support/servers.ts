import { once } from "node:events";
import type { Server } from "node:http";
import type { AddressInfo } from "node:net";

/** By default on loopback, at a port that the system chooses. */
export async function listen(server: Server, address = "127.0.0.1", port = 0): Promise<void> {
  await once(server.listen(port, address), "listening");
}

export function portOf(server: Server): number {
  return (server.address() as AddressInfo).port;
}

export function loopbackUrl(server: Server): string {
  return `http://127.0.0.1:${portOf(server)}`;
}

/** Also cuts the requests that are still held back. */
export async function closeServer(server: Server): Promise<void> {
  server.closeAllConnections();
  server.close();
  await once(server, "close");
}
