import { expect, test } from "vitest";

import type { Scan, Schedule } from "../../ui/api";
import { startApp, windowSizes } from "./support/app";
import type { Home } from "./support/home";
import { changeSettings, createProject, createWeeklySchedule, startAppWithDataforseo } from "./support/scans";
import { User } from "./support/user";

/** Makes the schedule's run three days ago one that the program was closed for. */
function missRun(home: Home, scheduleId: string): void {
  home.sql(`UPDATE schedules SET next_run_at = strftime('%Y-%m-%dT09:00:00Z', 'now', '-3 days')
            WHERE id = '${scheduleId}'`);
}

/** As the window writes a day: "Jan 5". */
function shortDay(time: string): string {
  return new Date(time).toLocaleDateString("en-US", { month: "short", day: "numeric", timeZone: "UTC" });
}

test("a schedule is made, found, paused, edited, deleted, brought back and deleted for good", async () => {
  const app = await startApp();
  const user = new User(app.page);
  const stored = () => app.invoke<Schedule[]>("get_schedules");
  for (const name of ["Wembley Plumbing", "floreat Dental"]) {
    await app.invoke("create_project", {
      input: {
        name,
        business_name: name,
        latitude: -31.92,
        longitude: 115.8,
        keywords: ["near me", "emergency"],
      },
    });
  }

  await user.click("Schedules");
  await user.sees("No Schedules");
  await user.click("New schedule");
  await user.press("Tab", "Tab", "Enter");
  await user.sees("Project: floreat Dental");
  await user.click("Bi-weekly", "Specific keywords", "API", "Create Schedule");
  await user.sees("Select at least one keyword");
  await user.choose("Day of Week", "4");
  await (await user.control("Time of Day")).type("0630P");
  await user.click("emergency", "Create Schedule");
  await user.sees("floreat Dental Active API · live Bi-weekly 6:30 PM · Thu 1 keyword");
  expect(await stored()).toMatchObject([
    { day_of_week: 4, time_of_day: "18:30", selected_keywords: ["emergency"] },
  ]);

  await user.press("/");
  await user.type("plumb");
  await user.sees(/0 of 1 schedules.*No matching schedules/);
  await user.click("Clear search", "Pause schedule");
  await user.sees("floreat Dental Paused");

  await user.click("Edit schedule", "Monthly");
  await user.press("Escape");
  await user.sees("Discard your changes?");
  await user.press("Enter");
  await user.click("Local", "Save Changes");
  await user.sees("Paused Local Monthly 6:30 PM · Day 1");
  expect(await stored()).toMatchObject([{ enabled: false, day_of_week: null, api_mode: null }]);

  await user.click("Delete schedule", "Undo", "Resume schedule");
  await user.sees("floreat Dental Active");
  await user.click("Delete schedule", "Instructions");
  await user.sees("Follow these 7 simple steps");
  await expect.poll(stored).toEqual([]);
  expect(app.consoleErrors).toEqual([]);
});

test("a missed schedule is offered at the next start, and its waiting scan is taken off the queue", async () => {
  const { app: earlier, service } = await startAppWithDataforseo();
  const { id } = await createProject(earlier);
  await earlier.quit();
  earlier.home.sql(`
    INSERT INTO schedules (id, project_id, frequency, day_of_week, time_of_day, enabled, scan_all_keywords, next_run_at, created_at)
    VALUES ('missed', '${id}', 'weekly', strftime('%w', 'now', '-3 days'), '09:00', 1, 1,
            strftime('%Y-%m-%dT09:00:00Z', 'now', '-3 days'), '2020-01-01T00:00:00Z')`);
  service.fault = ({ endpoint }) => (endpoint === "live" ? "silence" : undefined);

  const app = await startApp({ home: earlier.home, env: service.env });
  const user = new User(app.page);
  await user.sees("1 scheduled scan was missed");
  await user.click("Show");
  await user.sees(/Perth 2 keywords · .* · API/);
  await user.click("Run now");
  await user.sees(/Perth plumber • 0\/9 points Queued \(1\) blocked drains/i);
  await user.click("Remove from queue");
  await user.seesNo(/Queued|was missed/i);
  await user.sees("plumber • 0/9 points");
  expect(app.consoleErrors).toEqual([]);
});

test("a schedule that moves on to its next run shows that run on every page at once", async () => {
  const app = await startApp();
  const user = new User(app.page);
  const project = await createProject(app);
  await changeSettings(app, { missed_schedule_action: "skip" });
  const { id, next_run_at } = await createWeeklySchedule(app, project);
  const next = new RegExp(`next:? ${shortDay(next_run_at ?? "")}\\b`, "i");

  for (const page of ["/", "/schedules", `/project/${project.id}`]) {
    missRun(app.home, id);
    await app.goto(page);
    await user.sees("Perth");
    // The scheduler looks every half minute; the page hears of the move without being reloaded.
    await expect.poll(() => user.text(), { timeout: 90_000, message: page }).toMatch(next);
  }
  expect(app.consoleErrors).toEqual([]);
});

test("a schedule run now starts its scans and shows its regular next run on every page from the click on", async () => {
  const { app } = await startAppWithDataforseo();
  const user = new User(app.page);
  const project = await createProject(app);
  const { next_run_at } = await createWeeklySchedule(app, project);
  const regular = shortDay(next_run_at ?? "");

  await user.click("Schedules");
  await user.sees(`Next: ${regular}`);
  // Notes every day that the window gives as a next run from here on.
  await app.page.evaluate(() => {
    const shown = new Set<string>();
    Reflect.set(window, "nextRunsShown", shown);
    const note = () => {
      for (const [, day] of document.body.innerText.matchAll(/(?:Next:|next) ([A-Z][a-z]{2} \d{1,2})\b/g))
        shown.add(day!);
    };
    new MutationObserver(note).observe(document.body, {
      subtree: true,
      childList: true,
      characterData: true,
    });
  });
  await user.click("Run now");
  await user.sees("They begin at once and take seconds each. The schedule keeps its regular timing.");
  await user.sees(new RegExp(`Next: ${regular}, [^—]+ Last: (?!Never)`));
  await expect.poll(() => app.invoke<Scan[]>("get_project_scans", { projectId: project.id })).toHaveLength(2);
  await user.click("Projects");
  await user.sees(`next ${regular}`);
  await user.click(project.name);
  await user.sees(new RegExp(`Edit Project .* next ${regular}\\b.* just now · next ${regular}\\b`));
  expect(await app.page.evaluate(() => [...(Reflect.get(window, "nextRunsShown") as Set<string>)])).toEqual([
    regular,
  ]);
  expect(app.consoleErrors).toEqual([]);
});

test.each(windowSizes)(
  "at %i x %i the missed-schedules card covers no control of any page",
  async (...size) => {
    const earlier = await startApp({ window: size, keyring: true });
    const project = await createProject(earlier);
    const { id } = await createWeeklySchedule(earlier, project);
    await createWeeklySchedule(earlier, project, { frequency: "monthly", day_of_month: 3 });
    await earlier.quit();
    missRun(earlier.home, id);

    const app = await startApp({ home: earlier.home, window: size, keyring: true });
    const user = new User(app.page);
    await user.sees("1 scheduled scan was missed");
    const covered = () =>
      app.page.evaluate(() => {
        const card = document.querySelector('[aria-label="Missed scheduled scans"]')!.getBoundingClientRect();
        const controls = document.querySelectorAll("a, button, input, select, textarea");
        return [...controls]
          .filter((control) => !control.closest('[aria-label="Missed scheduled scans"]'))
          .filter((control) => {
            const { left, right, top, bottom } = control.getBoundingClientRect();
            return (
              right > left && left < card.right && right > card.left && top < card.bottom && bottom > card.top
            );
          })
          .map((control) => control.getAttribute("aria-label") ?? control.textContent);
      });
    const takenHeight = () =>
      app.page.$eval(
        '[aria-label="Missed scheduled scans"]',
        (card) => card.parentElement!.getBoundingClientRect().height,
      );
    for (const [page, sign] of [
      ["/", "New Project"],
      [`/project/${project.id}`, "+ Add schedule"],
      ["/schedules", "Monthly"],
      ["/settings", "Save Settings"],
      ["/aimcp", "Generate token"],
      ["/logs", "Clear All"],
      ["/instructions", "Follow these"],
    ] as const) {
      await app.goto(page);
      await user.sees(sign);
      await user.sees("1 scheduled scan was missed");
      expect(await covered(), page).toEqual([]);
      // What it takes of the page's height: a line, with its list behind "Show".
      expect(await takenHeight(), page).toBeLessThanOrEqual(64);
    }
    await user.seesNo(/Perth 2 keywords/);
    await user.click("Show");
    await user.sees(/Each schedule is back on its regular timing.*Perth 2 keywords · \w{3}, /);
    expect(await covered()).toEqual([]);
    await user.click("Schedules", "New schedule");
    await user.sees("Continue");
    expect(app.consoleErrors).toEqual([]);
  },
);

test("a new schedule starts from a client, not from a prospect that comes first by name", async () => {
  const app = await startApp();
  const user = new User(app.page);
  await createProject(app, { name: "Alpha Prospect", kind: "prospect" });
  const client = await createProject(app, { name: "Zulu Client" });

  await user.click("Schedules", "New schedule");
  expect(await user.valueOf("Project")).toBe(client.id);
  await user.click("Continue");
  await user.sees("Project: Zulu Client");
  expect(app.consoleErrors).toEqual([]);
});
