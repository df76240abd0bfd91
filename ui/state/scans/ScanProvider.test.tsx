import { act, renderHook } from "@testing-library/react";
import { toast } from "sonner";
import { beforeEach, describe, expect, test, vi } from "vitest";
import type { Project, ScanProgress, ScanResult, ScanStatus } from "../../api";
import { captureConsoleErrors } from "../../testing/console";
import { installFakeBridge } from "../../testing/fakeBridge";
import { elapse } from "../../testing/timers";
import { ScanProvider, useScanContext } from "./ScanProvider";

/** A scan's id is its keyword. Those that the tests start belong to the project "own". */
function setUp(answers: Parameters<typeof installFakeBridge>[0] = {}) {
  const bridge = installFakeBridge({
    start_scan: ({ keyword }) => keyword,
    cancel_scan: () => null,
    cancel_queued_scan: () => null,
    get_project: ({ id }) => ({ name: `Name of ${id}` }) as Project,
    ...answers,
  });
  const { result } = renderHook(useScanContext, { wrapper: ScanProvider });
  return {
    bridge,
    scans: result,
    started: () => bridge.argumentsOf("start_scan").map((args) => (args as { keyword: string }).keyword),
    startAll: () => act(() => result.current.startScanAll("own", ["a", "b"], "Own")),
    progress: (id: string, status: ScanStatus, more: Partial<ScanProgress> = {}) =>
      bridge.emit("scan-progress", {
        scan_id: id,
        project_id: "own",
        keyword: id,
        completed: 0,
        total: 9,
        current_result: null,
        status,
        ...more,
      }),
  };
}

const point = (id: number) => ({ current_result: { id: String(id) } as ScanResult });
const queued = (id: string) => ({ scan_id: id, project_id: "own", keyword: id, queue_position: 0 });
const foreign = { project_id: "other" };
const idle = { activeScanId: null, activeProjectId: null, isScanningAll: false, canStartScan: true };

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, "info").mockImplementation(() => {});
});

test("a scan started elsewhere is adopted, and its project stays for five seconds after its end", async () => {
  const { scans, progress } = setUp();
  await progress("x", "running", { ...foreign, ...point(1) });
  expect(scans.current).toMatchObject({
    activeScanId: "x",
    activeProjectName: "Name of other",
    currentLiveResults: [{ id: "1" }],
  });

  await progress("x", "completed", foreign);
  await elapse(4999);
  expect(scans.current).toMatchObject({ activeScanId: null, activeProjectId: "other" });
  await elapse(1);
  expect(scans.current).toMatchObject(idle);
});

// A page loaded while a scan ran knows of it only from the store, and must hear when it is over.
test("the end of a scan that this window never followed is told, but not the end of one cancelled here", async () => {
  const { scans, progress } = setUp();
  await progress("x", "completed", foreign);
  expect(scans.current).toMatchObject({
    ...idle,
    lastScanEnded: { scanId: "x", projectId: "other", keyword: "x", status: "completed" },
  });

  await progress("y", "running");
  await act(() => scans.current.cancelScan());
  const cancelled = scans.current.lastScanEnded;
  await progress("y", "cancelled");
  expect(scans.current.lastScanEnded).toBe(cancelled);
});

test("live results hold no repeats, 200 points a scan and five scans", async () => {
  const { scans, progress } = setUp();
  for (let id = 0; id <= 200; id++) await progress("1", "running", point(id));
  await progress("1", "running", { ...point(100), completed: 7 });
  expect(scans.current.currentLiveResults.map(({ id }) => Number(id))).toEqual(
    Array.from({ length: 200 }, (_, index) => index + 1),
  );
  expect(scans.current.progress?.completed).toBe(7);

  for (const id of ["2", "3", "4", "5", "6"]) await progress(id, "running", point(1));
  await progress("6", "completed");
  await elapse(5000);
  expect([...scans.current.liveResultsMap.keys()]).toEqual(["2", "3", "4", "5", "6"]);
});

test("a scan that fails before start_scan has answered does not stay active", async () => {
  let answer = (id: string): void => expect.unreachable(id);
  const { scans, progress } = setUp({ start_scan: () => new Promise((resolve) => (answer = resolve)) });
  act(() => void scans.current.startScan("own", "a"));
  await progress("a", "failed", { message: "No browser" });
  await act(async () => answer("a"));
  expect(scans.current).toMatchObject({ ...idle, lastScanFailure: { scanId: "a", message: "No browser" } });
});

describe("Scan All", () => {
  test("starts each keyword three seconds after the one before has completed", async () => {
    const { scans, progress, started, startAll } = setUp();
    await startAll();
    await progress("a", "completed");
    await elapse(2999);
    expect(started()).toEqual(["a"]);
    expect(scans.current).toMatchObject({
      scanAllCurrentIndex: 1,
      scanAllCurrentKeyword: "b",
      canStartScan: false,
    });

    await elapse(1);
    await progress("b", "completed");
    expect(started()).toEqual(["a", "b"]);
    expect(scans.current).toMatchObject(idle);
  });

  type Stop = (fixture: ReturnType<typeof setUp>) => Promise<unknown>;
  test.each<[string, Stop]>([
    ["its scan fails", ({ progress }) => progress("a", "failed")],
    [
      "it is cancelled in the pause",
      ({ progress, scans }) => progress("a", "completed").then(() => act(scans.current.cancelScan)),
    ],
    ["its scan is removed from the queue", ({ scans }) => act(() => scans.current.cancelQueuedScan("a"))],
    [
      "an assistant cancels its queued scan",
      ({ bridge }) => bridge.emit("scan-dequeued", { ...queued("a"), project_id: "", keyword: "" }),
    ],
  ])("ends when %s", async (_, stop) => {
    const fixture = setUp();
    await fixture.startAll();
    await stop(fixture);
    await elapse(10_000);
    expect(fixture.started()).toEqual(["a"]);
    expect(fixture.scans.current).toMatchObject(idle);
  });

  test.each(["completed", "failed"] as const)("is not moved by another scan that has %s", async (status) => {
    const { scans, progress, started, startAll } = setUp();
    await startAll();
    await progress("x", "running", foreign);
    await progress("x", status, foreign);
    await elapse(10_000);
    expect(started()).toEqual(["a"]);
    expect(scans.current).toMatchObject({ isScanningAll: true, activeScanId: "a", activeProjectName: "Own" });

    await progress("a", "completed");
    await elapse(3000);
    expect(started()).toEqual(["a", "b"]);
  });
});

test("a refused cancel changes nothing and is shown, unless the scan is gone anyway", async () => {
  captureConsoleErrors();
  const shown = vi.spyOn(toast, "error");
  let refusal = "database is locked";
  const refuse = () => Promise.reject(refusal);
  const { bridge, scans, startAll } = setUp({ cancel_scan: refuse, cancel_queued_scan: refuse });
  const cancelBoth = () =>
    act(() => scans.current.cancelScan().then(() => scans.current.cancelQueuedScan("q")));
  await startAll();
  await bridge.emit("scan-queued", queued("q"));
  await bridge.emit("scan-queued", queued("q"));

  await cancelBoth();
  expect(scans.current).toMatchObject({
    activeScanId: "a",
    isScanningAll: true,
    lastScanEnded: null,
    queuedScans: [queued("q")],
  });
  expect(shown).toHaveBeenCalledWith("Couldn't cancel the scan", { description: refusal });

  refusal = "Scan not found";
  await cancelBoth();
  expect(scans.current).toMatchObject({ ...idle, lastScanEnded: { scanId: "a", status: "cancelled" } });
});
