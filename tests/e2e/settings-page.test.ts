import { readdirSync } from "node:fs";
import { PNG } from "pngjs";
import { expect, test } from "vitest";

import { startApp, windowSizes } from "./support/app";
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

test.each(windowSizes)(
  "at %i x %i a second toast takes the place of the first, clear of the saves and the figures they changed",
  async (...size) => {
    const { app } = await startAppWithDataforseo({ window: size });
    const user = new User(app.page);
    await user.click("Settings", "DataForSEO");
    await user.sees("Account balance $50.00");
    await user.fill("API Password (stored locally, never displayed again)", account.password);
    await user.click("Save & Test");
    await user.sees("Credentials saved");
    await user.click("Standard", "Save Settings");
    await user.sees("Settings saved");
    // Read as a person reads it, with the pointer on it.
    await (await app.page.waitForSelector('[data-sonner-toast][data-visible="true"]'))!.hover();
    await app.page.waitForFunction(
      () => {
        const boxes = JSON.stringify(
          [...document.querySelectorAll("[data-sonner-toast]")].map((toast) => toast.getBoundingClientRect()),
        );
        const settled = boxes === Reflect.get(window, "toastBoxes");
        Reflect.set(window, "toastBoxes", boxes);
        return settled;
      },
      { polling: 200 },
    );
    const faults = await app.page.evaluate(() => {
      const toasts = [...document.querySelectorAll<HTMLElement>('[data-sonner-toast][data-visible="true"]')];
      const guarded = [
        ...document.querySelectorAll("dl > div, [role='status']"),
        ...[...document.querySelectorAll("button")].filter((button) =>
          ["Save & Test", "Save Settings", "Refresh"].includes(button.innerText),
        ),
      ];
      const meet = (a: DOMRect, b: DOMRect) =>
        a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      return [
        ...(toasts.length === 1 ? [] : [`${toasts.length} toasts are shown`]),
        ...toasts.flatMap((toast) =>
          guarded
            .filter((part) => meet(toast.getBoundingClientRect(), part.getBoundingClientRect()))
            .map((part) => `"${toast.innerText}" covers "${(part as HTMLElement).innerText}"`),
        ),
      ];
    });
    expect(faults).toEqual([]);
    expect(app.consoleErrors).toEqual([]);
  },
);

test("a custom logo without a logo is refused on the page, with a word that asks for one", async () => {
  const app = await startApp({ keyring: true });
  const user = new User(app.page);

  await user.click("Settings", "White Label", "Custom logo");
  await user.sees("Upload a logo to use a custom logo, or choose another legend logo.");
  await user.sees("Fix the invalid value in White Label");
  const saveButton = () =>
    app.page.$$eval(
      "button",
      (buttons) => buttons.find((button) => button.innerText === "Save Settings")?.disabled,
    );
  expect(await saveButton()).toBe(true);
  // Leaving a field that puts the pauses in order does not quietly choose another logo either.
  await user.click("Scanning");
  await user.fill("Min Delay (ms)", "3500");
  await user.click("White Label");
  await user.sees("Upload a logo to use a custom logo");

  await user.click("No logo", "Save Settings");
  await user.sees("Settings saved");
  expect(await app.invoke("get_settings")).toMatchObject({ map_logo_mode: "hidden" });
  expect(app.consoleErrors).toEqual([]);
});

test("form controls are drawn in the dark theme: spinners, time fields and scroll bars", async () => {
  const app = await startApp({ keyring: true, window: [1280, 720] });
  const user = new User(app.page);
  const schemes = () =>
    app.page.$$eval("input, select, textarea", (controls) => [
      ...new Set(controls.map((control) => getComputedStyle(control).colorScheme)),
    ]);
  /** The mean brightness, 0 to 255, of a patch of the window. */
  const brightness = async (box: { x: number; y: number; width: number; height: number }) => {
    const picture = PNG.sync.read(Buffer.from(await app.page.screenshot({ clip: box })));
    let sum = 0;
    for (let index = 0; index < picture.data.length; index += 4) {
      sum += (picture.data[index]! + picture.data[index + 1]! + picture.data[index + 2]!) / 3;
    }
    return sum / (picture.data.length / 4);
  };

  await user.click("Settings", "Results");
  expect(await schemes()).toEqual(["dark"]);
  const field = (await (await user.control("Keep last N scans per keyword")).boundingBox())!;
  await app.page.mouse.move(field.x + field.width - 12, field.y + field.height / 2);
  const spinner = { x: field.x + field.width - 24, y: field.y + 8, width: 16, height: field.height - 16 };
  expect(await brightness(spinner)).toBeLessThan(110);

  await app.invoke("create_project", {
    input: {
      name: "Floreat",
      business_name: "Floreat",
      latitude: -31.92,
      longitude: 115.8,
      keywords: ["dentist"],
    },
  });
  await user.click("Schedules", "New schedule", "Continue");
  expect(await schemes()).toEqual(["dark"]);
  const time = (await (await user.control("Time of Day")).boundingBox())!;
  expect(await brightness(time)).toBeLessThan(110);

  await user.press("Escape");
  app.home.sql(`INSERT INTO system_logs (id, timestamp, category, severity, event_type, description)
                SELECT value, '2026-01-01T00:00:00Z', 'scan', 'info', 'point_done', 'Point ' || value
                FROM generate_series(1, 60)`);
  await user.click("Logs");
  await user.sees("Point 60");
  const scrollBar = await app.page.evaluate(() => {
    const scrolling = [...document.querySelectorAll("main *")].find(
      (element) =>
        element.scrollHeight > element.clientHeight && getComputedStyle(element).overflowY === "auto",
    )!;
    const { right, top, height } = scrolling.getBoundingClientRect();
    return { x: right - 6, y: top, width: 6, height };
  });
  expect(await brightness(scrollBar)).toBeLessThan(110);
  expect(app.consoleErrors).toEqual([]);
});
