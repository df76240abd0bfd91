import { setTimeout as pause } from "node:timers/promises";
import { expect, test } from "vitest";

import { programPath, startApp, type App } from "./support/app";
import { startDesktop, type Desktop, type Region, type Screenshot } from "./support/desktop";
import { createHome } from "./support/home";
import { createProject } from "./support/scans";
import { User } from "./support/user";
import { waitFor } from "./support/wait";

/** Where the scroll bars of the page's scrolling panels are, in the window. */
function scrollBars({ page }: App): Promise<Region[]> {
  return page.evaluate(() =>
    [...document.querySelectorAll("body *")]
      .filter((panel) => panel.scrollHeight > panel.clientHeight)
      .filter((panel) => ["auto", "scroll"].includes(getComputedStyle(panel).overflowY))
      .map((panel) => {
        const box = panel.getBoundingClientRect();
        const top = box.top + panel.clientTop;
        return {
          left: box.left + panel.clientLeft + panel.clientWidth,
          right: box.right - panel.clientLeft,
          top,
          // What lies below the window is not drawn.
          bottom: Math.min(top + panel.clientHeight, innerHeight),
        };
      })
      .filter(({ left, right }) => right - left >= 4),
  );
}

/** Clicks a control with the pointer, at this many pixels from its right edge, and pictures the pop-up it opens. */
async function popUp(desktop: Desktop, window: string, user: User, name: string, fromRight: number) {
  const box = (await (await user.control(name)).boundingBox())!;
  const [x, y] = [box.x + box.width - fromRight, box.y + box.height / 2].map(Math.round);
  desktop.xdotool("mousemove", "--window", window, x!, y!, "click", 1);
  const popup = await desktop.waitForPopup();
  // It shows the page's ground, and may flash white, until the web view has drawn it and it stays the same.
  const pictures: Screenshot[] = [];
  // A picture of one colour is the ground or a flash; a drawn one has light text on dark, or dark on light.
  const isDrawn = (picture: Screenshot) =>
    picture.lightShare() < 0.99 &&
    picture.brightest({ left: 0, top: 0, right: picture.width, bottom: picture.height }) > 0x80;
  await waitFor("the pop-up's picture", () => {
    pictures.push(desktop.screenshot(popup));
    const last = pictures.slice(-5);
    return (
      last.length === 5 &&
      isDrawn(last[0]!) &&
      last.every((picture) => Buffer.compare(picture.pixels, last[0]!.pixels) === 0)
    );
  });
  desktop.xdotool("key", "Escape");
  return pictures.at(-1)!;
}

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

test("the scroll bars of the page and its panels, its drop-downs and its time picker are drawn dark", async () => {
  const home = createHome();
  const desktop = await startDesktop(home);
  const app = await startApp({ home, window: [1280, 720] });
  const user = new User(app.page);
  const window = await desktop.waitForWindow();
  const { x, y } = desktop.geometry(window);
  await createProject(app, { keywords: Array.from({ length: 40 }, (_, index) => `keyword ${index}`) });
  const brightestBars = async () => {
    await app.page.waitForFunction(() =>
      document.getAnimations().every(({ playState }) => playState !== "running"),
    );
    const bars = await scrollBars(app);
    const read = () => {
      const screen = desktop.screenshot();
      return bars.map((bar) =>
        screen.brightest({
          left: bar.left + x,
          right: bar.right + x,
          top: bar.top + y,
          bottom: bar.bottom + y,
        }),
      );
    };
    // The window shows a changed page some frames after its document has changed, and on a busy machine a
    // while later, with the panels' parts not yet drawn: their picture counts once it stays the same.
    const readings: number[][] = [];
    await waitFor("the scroll bars' picture", () => {
      readings.push(read());
      const last = readings.slice(-5).map((reading) => reading.join());
      return last.length === 5 && last.every((reading) => reading === last[0]);
    });
    return readings.at(-1)!;
  };
  // The thumb is at most the hovered grey, #4B5563; a light theme's track and thumb are above 190.
  const dark = (brightness: number) => brightness <= 0x63;

  await user.click("AI & MCP");
  await user.sees("Connect your AI agent");
  expect(await brightestBars()).toSatisfy((bars: number[]) => bars.length >= 2 && bars.every(dark));

  await user.click("Schedules", "New schedule", "Continue");
  await user.sees("Keywords (40)");
  expect(await brightestBars()).toSatisfy((bars: number[]) => bars.length >= 2 && bars.every(dark));
  expect((await popUp(desktop, window, user, "Day of Week", 40)).lightShare()).toBeLessThan(0.2);
  expect((await popUp(desktop, window, user, "Time of Day", 20)).lightShare()).toBeLessThan(0.2);
  expect(app.consoleErrors).toEqual([]);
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
