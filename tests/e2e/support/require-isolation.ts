import { networkInterfaces } from "node:os";

/** Refuses to start the program where a request of its could leave the machine. */
export function setup(): void {
  const outside = Object.keys(networkInterfaces()).filter((name) => !name.startsWith("lo"));
  if (outside.length > 0) {
    throw new Error("These tests need a network of their own: start them with `npm run test:e2e`.");
  }
}
