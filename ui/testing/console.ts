import { vi } from "vitest";

/** For a test that provokes a failure: keeps its console line out of the test's output. */
export function captureConsoleErrors() {
  return vi.spyOn(console, "error").mockImplementation(() => {});
}
