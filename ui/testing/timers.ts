import { act } from "@testing-library/react";
import { vi } from "vitest";

/** Moves the fake clock on and lets everything happen that falls due. */
export async function elapse(milliseconds = 0): Promise<void> {
  await act(() => vi.advanceTimersByTimeAsync(milliseconds));
}
