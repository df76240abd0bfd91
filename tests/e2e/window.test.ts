import { setTimeout as pause } from "node:timers/promises";
import { expect, test } from "vitest";

import { programPath, startApp } from "./support/app";
import { startDesktop } from "./support/desktop";
import { createHome } from "./support/home";
import { waitFor } from "./support/wait";

test("closing the window asks, hides or quits as the setting says", async () => {
  const home = createHome();
  const desktop = await startDesktop(home);
  const app = await startApp({ home });

  const requests = await app.listen("close-requested");
  await desktop.closeWindow();
  await expect.poll(requests).toEqual([null]);
  expect(desktop.window()).toBeDefined();

  await app.invoke("set_close_action", { action: "tray" });
  await desktop.closeWindow();
  await expect.poll(() => desktop.window()).toBeUndefined();

  expect(await home.spawn(programPath, []).exited).toBe(0);
  await app.invoke("set_close_action", { action: "quit" });
  expect(await requests()).toHaveLength(1);
  await desktop.closeWindow();
  expect(await app.process.exited).toBe(0);
});

test("started minimised it shows only its tray icon, which brings the window and quits", async () => {
  const home = createHome();
  const desktop = await startDesktop(home);
  await desktop.startTray();
  const app = await startApp({ home, args: ["--minimized"] });
  expect(await app.invoke("get_close_action")).toBe("ask");
  expect(desktop.window()).toBeUndefined();
  const pageState = () => app.page.evaluate(() => [document.visibilityState, innerWidth]);
  await expect.poll(pageState, { message: "an automatic export's size" }).toEqual(["hidden", 1920]);

  const hide = async () => {
    await desktop.waitForWindow();
    await expect.poll(pageState).toEqual(["visible", 1920]);
    await app.invoke("hide_to_tray");
    await expect.poll(() => desktop.window()).toBeUndefined();
    // A tenth of a second after it hears of a lost focus, Qt closes any menu, also one opened since.
    await app.invoke("get_close_action");
    await pause(500);
    await app.invoke("get_close_action");
  };
  await desktop.clickTrayIcon(1);
  await hide();
  await desktop.clickTrayIcon(3);
  await desktop.chooseMenuEntry(1);
  await hide();
  await desktop.clickTrayIcon(3);
  await desktop.chooseMenuEntry(2);
  expect(await app.process.exited).toBe(0);
});

test("the window keeps its least size, and comes back where it was", async () => {
  const home = createHome();
  const desktop = await startDesktop(home);
  const app = await startApp({ home, args: ["--Minimized"] });
  const window = await desktop.waitForWindow();
  expect(desktop.geometry(window)).toMatchObject({ width: 1920, height: 1080 });

  desktop.xdotool("windowmove", window, 300, 200, "windowsize", window, 1400, 100);
  await waitFor("the new size", () => app.page.evaluate(() => innerWidth === 1400));
  const left = desktop.geometry(window);
  expect(left).toMatchObject({ width: 1400, height: 720 });
  expect(await app.process.kill("SIGTERM")).toBe(0);

  await startApp({ home });
  expect(desktop.geometry(await desktop.waitForWindow())).toEqual(left);
});

test.each([
  ["1920x1080", false],
  ["1919x1080", true],
])("on a screen of %s the window starts maximised: %s", async (size, maximized) => {
  const home = createHome();
  const desktop = await startDesktop(home, size);
  await startApp({ home });
  expect(desktop.isMaximized(await desktop.waitForWindow())).toBe(maximized);
});

test("the folder dialog answers the choice, or nothing on cancel, and does not hold up a quit", async () => {
  const home = createHome();
  const desktop = await startDesktop(home);
  const app = await startApp({ home });
  await desktop.waitForWindow();

  const cancelled = app.invoke("pick_export_folder");
  await desktop.waitForDialog();
  desktop.xdotool("key", "Escape");
  expect(await cancelled).toBeNull();

  const chosen = app.invoke("pick_export_folder");
  await desktop.waitForDialog();
  desktop.xdotool("key", "Return");
  expect(await chosen).toBe(home.path);

  app.invoke("pick_export_folder").catch(() => {});
  await desktop.waitForDialog();
  expect(await app.quit()).toBe(0);
});
