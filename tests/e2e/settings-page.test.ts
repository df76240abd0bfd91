import { readdirSync } from "node:fs";
import { expect, test } from "vitest";

import { startApp } from "./support/app";
import { account } from "./support/dataforseo";
import { startAppWithDataforseo } from "./support/scans";
import { User } from "./support/user";

test("settings are edited across sections, guarded until saved, and there after a restart", async () => {
  const app = await startApp({ keyring: true });
  let user = new User(app.page);

  await user.click("Settings", "Hexagon", "Local");
  await user.fill("Min Delay (ms)", "3500");
  await user.click("Results", "Automatically export scan image");
  await user.fill("Keep last N scans per keyword", "12");
  await user.click("DataForSEO", "Standard");
  await user.sees("Hexagon 5 grid ≈ $0.01 per scan (standard)");
  await user.click("White Label", "No logo");
  await user.fill("Contact name", "  Sam Lee ");
  await user.click("Application");
  await user.choose("Distance units", "imperial");

  await user.click("Logs", "Stay", "Save Settings");
  await user.sees("Settings saved");
  await user.seesNo("Unsaved changes");
  expect(await app.invoke("get_settings")).toMatchObject({
    default_grid_shape: "hexagon",
    default_grid_size: 5,
    default_grid_spacing: 500,
    min_delay_ms: 3500,
    auto_export_image: true,
    keep_last_scans_per_keyword: 12,
    dataforseo_mode: "standard",
    map_logo_mode: "hidden",
    report_contact_name: "Sam Lee",
  });

  await user.click("Scanning", "Circle", "Instructions", "Discard");
  await user.sees("Welcome to Korvalune!");
  expect(app.consoleErrors).toEqual([]);

  await app.quit();
  user = new User((await startApp({ home: app.home })).page);
  await user.click("Settings");
  await user.sees("Hexagon 5 • 0.31 mi • 19 points");
});

test("the interface size, start at sign-in, the backup and the help links act at once", async () => {
  const app = await startApp({ keyring: true, env: { KORVALUNE_SITE_URL: "https://korvalune.example" } });
  const user = new User(app.page);
  const zoom = () => app.page.evaluate(() => Math.round(devicePixelRatio * 100));

  await user.click("Settings", "Application", "Start Korvalune when I sign in");
  await user.sees("Korvalune will start in the tray when you sign in");
  await user.click("Export Database Backup");
  await user.sees("Database backed up to");
  expect(readdirSync(app.home.downloads)).toEqual([expect.stringMatching(/^korvalune_backup_.*\.db$/)]);

  await user.click("Help", "Get in touch");
  await expect.poll(() => app.home.opened()).toEqual(["https://korvalune.example/contact/"]);

  await user.click("Application");
  await user.press("Control+=", "Control+=", "Control+=");
  await expect.poll(zoom).toBe(125);
  expect(await user.valueOf("Interface size")).toBe("1.25");
  await user.press("Control+0");
  await expect.poll(zoom).toBe(100);
  await user.seesNo("Unsaved changes");
  expect(app.consoleErrors).toEqual([]);
});

test("DataForSEO credentials are saved and tested at once, and a wrong password is told", async () => {
  const { app } = await startAppWithDataforseo();
  const user = new User(app.page);
  const saveAndTest = async (password: string) => {
    await user.fill("API Password (stored locally, never displayed again)", password);
    await user.click("Save & Test");
  };

  await user.click("Settings", "DataForSEO");
  await user.sees("Account balance $50.00");
  await saveAndTest("mistyped");
  await user.sees(/✗ invalid DataForSEO credentials.*Account balance —/);
  await saveAndTest(account.password);
  await user.sees("✓ Connected. Account balance: $50.00");
  await user.seesNo("Unsaved changes");
  expect(app.consoleErrors).toEqual([]);
});
