import { expect, test } from "vitest";

import { startApp } from "./support/app";
import { startDesktop } from "./support/desktop";
import { createHome } from "./support/home";
import { User } from "./support/user";

async function closeWindow() {
  const home = createHome();
  const desktop = await startDesktop(home);
  const app = await startApp({ home });
  const user = new User(app.page);
  await user.sees("v3.9.1");
  await desktop.closeWindow();
  await user.sees("Close Korvalune");
  return { app, desktop, user };
}

test("the close dialog outlasts Escape, hides the window and remembers that", async () => {
  const { app, desktop, user } = await closeWindow();
  await user.press("Escape", "Tab", "Tab", "Space", "Tab", "Enter");
  await expect.poll(() => desktop.window()).toBeUndefined();
  await user.seesNo("Close Korvalune");
  expect(await app.invoke("get_close_action")).toBe("tray");
  expect(app.consoleErrors).toEqual([]);
});

test("the close dialog quits, and asks again next time", async () => {
  const { app, user } = await closeWindow();
  await user.press("Tab");
  // The program may be gone before it has acknowledged the key.
  user.press("Enter").catch(() => {});
  expect(await app.process.exited).toBe(0);
  expect(app.home.sql("SELECT close_action FROM settings")).toEqual([{ close_action: "ask" }]);
});
