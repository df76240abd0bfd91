import { expect, test } from "vitest";

import { windowSizes, type App, type WindowSize } from "./support/app";
import { account } from "./support/dataforseo";
import { startDesktop } from "./support/desktop";
import { createHome } from "./support/home";
import { startAppWithMaps } from "./support/pictures";
import { changeSettings, createProject, runScan, startScan } from "./support/scans";
import { User } from "./support/user";

/** Runs in the page: each figure or control that a shown toast lies over, where it can be seen. */
function coveredByToasts(): string[] {
  type Box = { left: number; top: number; right: number; bottom: number };
  const meet = (a: Box, b: Box) =>
    a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  // What of an element its scrolling or clipping boxes let be seen.
  const seen = (element: Element): Box => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    const box = { left, top, right, bottom };
    for (let holder = element.parentElement; holder; holder = holder.parentElement) {
      const { overflowX, overflowY } = getComputedStyle(holder);
      if (overflowX === "visible" && overflowY === "visible") continue;
      const clip = holder.getBoundingClientRect();
      box.left = Math.max(box.left, clip.left);
      box.top = Math.max(box.top, clip.top);
      box.right = Math.min(box.right, clip.right);
      box.bottom = Math.min(box.bottom, clip.bottom);
    }
    return box;
  };
  const toasts = [...document.querySelectorAll<HTMLElement>('[data-sonner-toast][data-visible="true"]')];
  const parts = [
    ...document.querySelectorAll<HTMLElement>(
      "a, button, input, select, textarea, [role='status'], dt, dd, th, td, h1, h2, h3, p, li, .grid-cell",
    ),
  ].filter((part) => !part.closest("[data-sonner-toaster]") && part.getClientRects().length > 0);
  return toasts.flatMap((toast) =>
    parts
      .filter((part) => meet(seen(part), toast.getBoundingClientRect()))
      .map((part) => {
        const name = part.innerText || part.getAttribute("aria-label") || part.tagName;
        return `"${toast.innerText.split("\n")[0]}" covers "${name.replace(/\s+/g, " ").slice(0, 40)}"`;
      }),
  );
}

/** Waits until a toast with that text is shown and has come to rest, and tells what it covers. */
async function toastFaults({ page }: App, text: string): Promise<string[]> {
  await page.waitForFunction(
    (text) => {
      const shown = [...document.querySelectorAll<HTMLElement>('[data-sonner-toast][data-visible="true"]')];
      const toast = shown.find((each) => each.innerText.includes(text));
      const boxes = JSON.stringify(shown.map((each) => each.getBoundingClientRect()));
      const settled = toast !== undefined && boxes === Reflect.get(window, "toastBoxes");
      Reflect.set(window, "toastBoxes", boxes);
      return settled && document.getAnimations().every(({ playState }) => playState !== "running");
    },
    { polling: 200 },
    text,
  );
  return page.evaluate(coveredByToasts);
}

test("a toast covers no figure or control of the page that it is shown on, at each window size and scale", async () => {
  const home = createHome();
  const desktop = await startDesktop(home);
  const { app } = await startAppWithMaps({ home });
  const project = await createProject(app, {
    name: "Hay Street Dental Perth City",
    grid_size: 7,
    keywords: ["dentist perth cbd"],
  });
  await runScan(app, project);
  await runScan(app, project);
  const window = await desktop.waitForWindow();
  const user = new User(app.page);

  async function layOut([width, height]: WindowSize, scale: number) {
    // A page that has just loaded applies its stored scale a moment later.
    await expect
      .poll(async () => {
        await user.press("Control+0");
        return app.page.evaluate(() => devicePixelRatio);
      })
      .toBe(1);
    desktop.xdotool("windowsize", window, width, height);
    await expect.poll(() => app.page.evaluate(() => [innerWidth, innerHeight])).toEqual([width, height]);
    if (scale === 1.25) await user.press("Control+=", "Control+=");
    await expect.poll(() => app.page.evaluate(() => innerWidth)).toBe(Math.round(width / scale));
  }
  /** Clicks a control as the pointer does, scrolling the page only where the control lies out of sight. */
  const press = async (name: string) => (await user.control(name)).click();

  const layouts = [1, 1.25].flatMap((scale) => windowSizes.map((size) => ({ size, scale })));
  for (const [index, { size, scale }] of layouts.entries()) {
    const layout = `${size.join("x")} at ${scale * 100} %`;
    const note = (page: string, found: string[]) => expect(found, `${layout}, ${page}`).toEqual([]);
    await app.goto("/settings");
    await layOut(size, scale);

    // Saved one after the other without scrolling, beside the figures that the saves change.
    await press("DataForSEO");
    await user.sees("Account balance $50.00");
    await user.fill("API Password (stored locally, never displayed again)", account.password);
    await press("Save & Test");
    note("settings", await toastFaults(app, "Credentials saved"));
    await press(index % 2 === 0 ? "Standard" : "Live");
    await press("Save Settings");
    note("settings", await toastFaults(app, "Settings saved"));

    // A picture's toast follows the user from the map to the project's history.
    await press("Projects");
    await press(project.name);
    await press("Open map");
    await user.sees("Average Rank");
    await press("Export Image");
    note("scan", await toastFaults(app, "Map exported"));
    await press(project.name);
    // The project's page remembers the keyword's scans as shown from the first time on.
    if (index === 0) await press("Show scans for dentist perth cbd");
    await user.sees(/Scanned Map rank/i);
    note("project", await toastFaults(app, "Map exported"));

    // A scan that ends on another page opens its map, to which its toast comes along.
    await changeSettings(app, { auto_export_image: true });
    await press("Schedules");
    await startScan(app, project);
    await user.sees("Auto-exporting scan result...");
    await user.sees("Average Rank");
    note("scan", await toastFaults(app, "Auto-exporting scan result..."));
    await changeSettings(app, { auto_export_image: false });
  }
  expect(app.consoleErrors).toEqual([]);
});
