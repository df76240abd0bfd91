import { act, renderHook, waitFor } from "@testing-library/react";
import { expect, test } from "vitest";
import type { ScanResult } from "../api";
import { installFakeBridge } from "../testing/fakeBridge";
import { useProjectsLoader, useScanResultsLoader } from "./loaders";

test("a loader shows only the answer for its newest argument, and nothing without one", async () => {
  const answers: Record<string, (results: ScanResult[]) => void> = {};
  const bridge = installFakeBridge({
    get_scan_results: ({ scanId }) => new Promise((resolve) => (answers[scanId] = resolve)),
  });
  const { result, rerender } = renderHook(useScanResultsLoader, { initialProps: "old" });

  rerender("new");
  await act(async () => answers.new?.([]));
  await act(async () => answers.old?.([{ id: "stale" } as ScanResult]));
  expect(result.current).toMatchObject({ results: [], loadedScanId: "new", loading: false });

  rerender("");
  expect(result.current).toMatchObject({ loadedScanId: null, loading: false });
  expect(bridge.calls).toHaveLength(2);
});

test("a refused load gives the fixed text, and after a success the projects reload in the background", async () => {
  installFakeBridge({ get_projects: () => Promise.reject("disk I/O error") });
  const { result } = renderHook(useProjectsLoader);
  expect(result.current.loading).toBe(true);
  await waitFor(() =>
    expect(result.current).toMatchObject({ loading: false, error: "Failed to fetch projects" }),
  );

  installFakeBridge({ get_projects: () => [] });
  await act(result.current.refetch);
  installFakeBridge({ get_projects: () => new Promise(() => {}) });
  act(() => void result.current.refetch());
  expect(result.current).toMatchObject({ loading: false, error: null });
});
