import { act, render, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import type { LogEntry } from "../../api";
import { captureConsoleErrors } from "../../testing/console";
import { installFakeBridge } from "../../testing/fakeBridge";
import { elapse } from "../../testing/timers";
import { exportLogs } from "./exportLogs";
import { logEntryText } from "./logEntry";
import { noFilter } from "./logFilter";
import { LogsPage } from "./LogsPage";
import { useLogList } from "./useLogList";

function entry(number: number, details: string | null = null): LogEntry {
  return {
    id: String(number),
    timestamp: "2026-03-07T09:00:00Z",
    category: "scan",
    severity: "warning",
    event_type: "scan_slow",
    description: `Entry ${number}`,
    details,
  };
}

const newestFirst = (newest: number, count: number) =>
  Array.from({ length: Math.min(count, newest) }, (_, index) => entry(newest - index));

/** A back end whose log holds the entries 1 to `log.size`. */
function installLog(log: { size: number }) {
  return installFakeBridge({
    get_logs: ({ limit = 100, offset = 0 }) => newestFirst(log.size - offset, limit),
    save_log_export: () => "/exports/log.txt",
  });
}

test.each([
  [null, ""],
  ['{"count":3,"keyword":"pizza","point":{"row":1}}', '\n  count: 3\n  keyword: pizza\n  point: {"row":1}'],
  ["not JSON", "\n  not JSON"],
])("the text of an entry with the details %s", (details, lines) => {
  expect(logEntryText(entry(1, details))).toBe(
    `[2026-03-07T09:00:00Z] WARNING scan/scan_slow\nEntry 1${lines}`,
  );
});

test("a log that grows while it is read is listed without repeats or gaps", async () => {
  vi.useFakeTimers();
  const log = { size: 70 };
  installLog(log);
  const { result } = renderHook(() => useLogList(noFilter, true));
  await elapse();

  log.size = 73;
  await act(result.current.loadMore);
  await elapse(10_000);
  expect(result.current).toMatchObject({ entries: newestFirst(73, 73), hasMore: false });

  log.size = 200;
  await elapse(10_000);
  expect(result.current).toMatchObject({ entries: newestFirst(200, 50), hasMore: true });
});

test("an export ends at the newest 5,000 entries and sends no empty filter", async () => {
  const bridge = installLog({ size: 12_000 });
  await exportLogs({ ...noFilter, severity: "warning" });
  expect(bridge.argumentsOf("get_logs").at(-1)).toEqual({ severity: "warning", limit: 200, offset: 4800 });
  expect(bridge.argumentsOf("save_log_export")).toEqual([
    { text: expect.stringMatching(/^.*\nEntry 12000\n\n[^]*Entry 7001\n$/) },
  ]);
});

test("a failed load shows an error with Retry, not an empty log", async () => {
  captureConsoleErrors();
  installFakeBridge();
  render(<LogsPage />);
  const retry = await screen.findByText("Retry");
  expect(screen.queryByText("No log entries")).toBeNull();

  installLog({ size: 1 });
  await userEvent.click(retry);
  await screen.findByText("1 entry shown");
});
