import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter, useLocation } from "react-router";
import { describe, expect, test, vi } from "vitest";
import { readPendingAutoExport, useUnsavedWork } from "../../state";
import { captureConsoleErrors } from "../../testing/console";
import { installFakeBridge } from "../../testing/fakeBridge";
import { storedSettings } from "../../testing/storedSettings";
import { elapse } from "../../testing/timers";
import { CloseBehaviorModal } from "./CloseBehaviorModal";
import { MissedSchedulesBanner } from "./MissedSchedulesBanner";
import { ScanCompletionHandler } from "./ScanCompletionHandler";

test("the close dialog goes on when the choice cannot be stored, and stays when it cannot be carried out", async () => {
  captureConsoleErrors();
  const bridge = installFakeBridge();
  render(<CloseBehaviorModal />);
  await bridge.emit("close-requested", null);
  await userEvent.click(screen.getByRole("checkbox"));
  await userEvent.click(screen.getByText("Minimize to Tray"));

  expect(bridge.calls.map(({ name }) => name)).toEqual(["set_close_action", "hide_to_tray"]);
  expect(screen.queryByRole("dialog")).not.toBeNull();
});

test("the banner counts the missed scans, warns of many local ones, and runs them all", async () => {
  const missed = (id: string, keyword_count: number, local: boolean) => ({
    schedule_id: id,
    project_id: id,
    project_name: id,
    scheduled_at: null,
    keyword_count,
    local,
  });
  const bridge = installFakeBridge({
    get_missed_schedules: () => [missed("a", 30, true)],
    run_missed_schedules: () => 2,
  });
  render(<MissedSchedulesBanner />);
  const banner = await screen.findByRole("region");
  expect(banner.textContent).toBe(
    "1 scheduled scan was missedRunning now starts 30 scans, one at a time.ShowSkipRun now",
  );

  await bridge.emit("missed-schedules", [missed("a", 31, true), missed("b", 1, false)]);
  await userEvent.click(screen.getByText("Show"));
  expect(banner.textContent).toMatch(
    /starts 32 scans \(31 local\), one at a time\.HideSkipRun now.*That is more.*b1 keyword · API/,
  );
  await userEvent.click(screen.getByText("Run now"));
  expect(bridge.argumentsOf("run_missed_schedules")).toEqual([{ scheduleIds: ["a", "b"] }]);
  expect(banner.isConnected).toBe(false);
});

describe("the automatic export", () => {
  function Page({ unsaved }: { unsaved: boolean }) {
    useUnsavedWork(unsaved);
    return <output>{useLocation().pathname}</output>;
  }

  function setUp({ at = "/settings", enabled = true, unsaved = false }) {
    vi.useFakeTimers();
    const bridge = installFakeBridge({
      get_settings: () => ({ ...storedSettings, auto_export_image: enabled }),
    });
    const frame = (unsaved: boolean) => (
      <MemoryRouter initialEntries={[at]}>
        <Page unsaved={unsaved} />
        <ScanCompletionHandler />
      </MemoryRouter>
    );
    const { rerender } = render(frame(unsaved));
    return {
      save: () => rerender(frame(false)),
      complete: (scan_id: string) =>
        bridge.emit("scan-progress", {
          scan_id,
          project_id: "p",
          keyword: "dentist",
          completed: 9,
          total: 9,
          current_result: null,
          status: "completed",
        }),
    };
  }

  const path = () => screen.getByRole("status").textContent;

  test.each([{ at: "/logs", enabled: false }, { at: "/project/p/scan/live" }])(
    "leaves the user alone with %o",
    async (options) => {
      await setUp(options).complete("s1");
      expect(path()).toBe(options.at);
      expect(readPendingAutoExport()).toBeNull();
    },
  );

  test("waits until nothing is unsaved, and then opens each completed scan in turn", async () => {
    const { complete, save } = setUp({ unsaved: true });
    await complete("s1");
    await complete("s2");
    await elapse(60_000);
    expect(path()).toBe("/settings");

    save();
    expect(path()).toBe("/project/p/scan/s1");
    expect(readPendingAutoExport()).toEqual({ projectId: "p", scanId: "s1", keyword: "dentist" });
    await elapse(3000);
    expect(path()).toBe("/project/p/scan/s2");
  });
});
