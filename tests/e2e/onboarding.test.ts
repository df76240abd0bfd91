import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "vitest";

import { startApp, type App } from "./support/app";
import { User } from "./support/user";

/** Waits until the flag is on disk, and then comes back to the projects page. */
async function expectCardGoneForGood(app: App, user: User, flag: string) {
  const store = join(app.home.dataDir, "store.bin");
  await expect.poll(() => existsSync(store) && JSON.parse(readFileSync(store, "utf8"))[flag]).toBe(true);
  await user.click("Logs", "Projects");
  await user.sees("Floreat Dental");
  // The card shows nothing until the store has answered it twice; by the third answer it has decided.
  for (let round = 0; round < 3; round++) await app.invoke("plugin:store|load", { path: "store.bin" });
  expect(await user.text()).not.toMatch(/Getting started|You're all set/);
  expect(app.consoleErrors).toEqual([]);
}

const input = {
  name: "Floreat Dental",
  business_name: "Floreat Dental",
  latitude: -31.92,
  longitude: 115.8,
  keywords: ["dentist"],
};

test("the checklist ticks itself, hands over to an agent, and stays away once dismissed", async () => {
  const app = await startApp();
  const user = new User(app.page);
  await user.sees("Not done Create your first project");
  await user.click("Generate a token first", "Generate token");
  await user.sees("Token generated");

  await app.invoke("create_project", { input });
  await user.click("Projects", "Copy agent setup prompt");
  // The toast stands in the sidebar, which is read before the page.
  await user.sees(/Agent setup prompt copied.*Done Create your first project.*Not done Run your first scan/);
  expect(await user.clipboard()).toMatch(/Bearer [0-9a-f]{64}[^]*\n\nThis user is brand new to Korvalune/);

  await user.click("Dismiss getting started");
  await expectCardGoneForGood(app, user, "onboarding_dismissed");
});

test("with all three steps done it celebrates once, above the projects of a small window", async () => {
  const app = await startApp({ window: [1280, 720] });
  const user = new User(app.page);
  await app.invoke("create_project", { input });
  app.home.sql("UPDATE projects SET last_scan_ranks = '[null, 4]'");
  const rid = await app.invoke("plugin:store|load", { path: "store.bin" });
  await app.invoke("plugin:store|set", { rid, key: "onboarding_heatmap_viewed", value: true });

  await user.click("Logs", "Projects");
  await user.sees("You're all set");
  const card = await app.page.$eval('a[href^="/project/"]', (link) => {
    const { top, bottom } = link.closest("li")!.getBoundingClientRect();
    return { top, bottom, window: innerHeight };
  });
  expect(card.bottom, "the first project's card lies whole in the window").toBeLessThanOrEqual(card.window);
  await user.click("Done");
  await expectCardGoneForGood(app, user, "onboarding_celebrated");
});
