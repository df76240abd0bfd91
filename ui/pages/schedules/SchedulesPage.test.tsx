import { render, screen } from "@testing-library/react";
import { MemoryRouter } from "react-router";
import { expect, test } from "vitest";
import type { Project } from "../../api";
import { ScanProvider } from "../../state";
import { installFakeBridge } from "../../testing/fakeBridge";
import { sampleProject } from "../../testing/sampleRecords";
import { SchedulesPage } from "./SchedulesPage";

test.each([
  [[], "Create a project first, then schedule its scans here or on its page."],
  [[sampleProject], "Use New schedule above, or a project's page, to automate recurring scans."],
])("with %j projects and no schedule the page points to a way that it offers", async (projects, hint) => {
  installFakeBridge({ get_schedules: () => [], get_projects: () => projects as Project[] });
  render(
    <MemoryRouter>
      <ScanProvider>
        <SchedulesPage />
      </ScanProvider>
    </MemoryRouter>,
  );
  const empty = (await screen.findByText("No Schedules")).parentElement!;
  expect(empty.textContent).toContain(hint);
  expect(screen.queryByRole("button", { name: "New schedule" }) !== null).toBe(projects.length > 0);
  if (projects.length === 0) expect(screen.getByRole("link", { name: "Create a project" })).toBeDefined();
});
