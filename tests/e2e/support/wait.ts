import { vi } from "vitest";

/** Asks until the answer is truthy, and returns it. `what` names the condition if it never comes true. */
export function waitFor<T>(what: string, probe: () => T | Promise<T>, timeout = 90_000) {
  return vi.waitFor(
    async () => {
      const value = await probe();
      if (!value) throw new Error(`Gave up waiting for ${what}`);
      return value;
    },
    { timeout, interval: 25 },
  );
}
