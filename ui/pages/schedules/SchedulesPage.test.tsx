import { act, fireEvent, render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { toast } from "sonner";
import { expect, test, vi } from "vitest";
import type { Project, Schedule, ScanType } from "../../api";
import { ScanProvider } from "../../state";
import { installFakeBridge } from "../../testing/fakeBridge";
import { sampleProject } from "../../testing/sampleRecords";
import { storedSettings } from "../../testing/storedSettings";
import { elapse } from "../../testing/timers";
import { SchedulesPage } from "./SchedulesPage";

const schedule: Schedule = {
  id: "weekly",
  project_id: sampleProject.id,
  frequency: "weekly",
  day_of_week: 1,
  day_of_month: null,
  time_of_day: "09:00",
  enabled: true,
  scan_all_keywords: true,
  selected_keywords: null,
  scan_type: null,
  api_mode: null,
  last_run_at: null,
  next_run_at: null,
  created_at: "2026-01-01T00:00:00Z",
};

function renderPage() {
  render(
    <MemoryRouter>
      <ScanProvider>
        <SchedulesPage />
      </ScanProvider>
    </MemoryRouter>,
  );
}

const apiPace = [
  "API scans run one after another, seconds each",
  "They begin at once and take seconds each.",
];
const browserPace = ["scans run sequentially, ~5–9 min each", "They begin within 30 seconds."];

test.each<[string, boolean, ScanType | null, string[]]>([
  ["API scans", true, null, apiPace],
  ["browser scans", false, null, browserPace],
  ["a schedule's own browser scans", true, "native", [apiPace[0]!, browserPace[1]!]],
])(
  "the pace of %s is told as they are queued and started",
  async (_, apiEnabled, scanType, [each, start]) => {
    vi.useFakeTimers();
    const started = vi.spyOn(toast, "success");
    const bridge = installFakeBridge({
      get_schedules: () => [{ ...schedule, scan_type: scanType }],
      get_projects: () => [sampleProject],
      get_settings: () => ({ ...storedSettings, dataforseo_enabled: apiEnabled }),
      run_schedule_now: () => null,
    });
    await act(async () => {
      renderPage();
    });
    await elapse();
    await bridge.emit("scan-queued", {
      scan_id: "s",
      project_id: sampleProject.id,
      keyword: "plumber",
      queue_position: 1,
    });
    expect(screen.getByRole("status").textContent).toBe(`1 queued — ${each}`);

    fireEvent.click(screen.getByRole("button", { name: "Run now" }));
    await elapse();
    expect(started).toHaveBeenCalledWith("Starting this schedule's scans", {
      description: `${start} The schedule keeps its regular timing.`,
    });
  },
);

test.each([
  [[], "Create a project first, then schedule its scans here or on its page."],
  [[sampleProject], "Use New schedule above, or a project's page, to automate recurring scans."],
])("with %j projects and no schedule the page points to a way that it offers", async (projects, hint) => {
  installFakeBridge({ get_schedules: () => [], get_projects: () => projects as Project[] });
  renderPage();
  const empty = (await screen.findByText("No Schedules")).parentElement!;
  expect(empty.textContent).toContain(hint);
  expect(screen.queryByRole("button", { name: "New schedule" }) !== null).toBe(projects.length > 0);
  if (projects.length === 0) expect(screen.getByRole("link", { name: "Create a project" })).toBeDefined();
});
