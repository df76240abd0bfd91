import { once } from "node:events";
import { existsSync, readFileSync } from "node:fs";
import { createServer, type AddressInfo } from "node:net";
import { dirname, join } from "node:path";
import { afterAll, beforeAll, describe, expect, onTestFinished, test } from "vitest";

import { pageOrigin, startApp, type App } from "./support/app";
import { Home } from "./support/home";
import { waitFor } from "./support/wait";
import { publicAddress } from "./support/website";

const home = new Home();
let app: App;

beforeAll(async () => {
  app = await startApp({ home, env: { KORVALUNE_TILES_URL: "http://127.0.0.1:9100/tiles.pmtiles" } });
});
afterAll(() => home.remove());

const refusal = (name: string, args: object = {}) =>
  app.invoke(name, args).then(
    () => "answered",
    (error: Error) => error.message,
  );

describe("commands", () => {
  test("a command's effect and answer cross the bridge", async () => {
    expect(await app.invoke("set_close_action", { action: "tray", ignored: 1 })).toBeNull();
    expect(await app.invoke("get_close_action")).toBe("tray");
    expect(await app.invoke("plugin:app|version")).toBe("3.9.1");
  });

  test.each([
    [
      "set_close_action",
      {},
      "invalid args `action` for command `set_close_action`: command set_close_action missing required key action",
    ],
    ["Get_close_action", {}, "Command Get_close_action not found"],
    ["plugin:store|clear", {}, "Command plugin:store|clear not allowed by ACL"],
    ["plugin:window|close", {}, "Command plugin:window|close not allowed by ACL"],
    ["plugin:fs|read_file", {}, "Command plugin:fs|read_file not allowed by ACL"],
    ["plugin:window|title", {}, "Command plugin:window|title not found"],
    ["plugin:opener|open_url", { url: "file:///etc/passwd" }, "Not allowed to open url file:///etc/passwd"],
    ["plugin:store|load", { path: "../korvalune.db" }, "Not allowed to open the store ../korvalune.db"],
  ])("%s %j is refused", async (name, args, text) => {
    expect(await refusal(name, args)).toBe(text);
  });

  test("a slow command does not hold up a quick one", async () => {
    const writer = home.spawn("sqlite3", [
      home.database,
      "BEGIN IMMEDIATE",
      ".shell echo locked; tail --pid=$PPID -f /dev/null",
    ]);
    await waitFor("the write lock", () => writer.stdout);

    const finished: string[] = [];
    const call = (name: string, args = {}) => app.invoke(name, args).then(() => finished.push(name));
    const slow = call("set_close_action", { action: "ask" });
    await call("get_autostart");
    await writer.kill();
    await slow;

    expect(finished).toEqual(["get_autostart", "set_close_action"]);
  });

  test("answers that a document left behind on its way out reach nothing of the next", async () => {
    const before = app.consoleErrors.length;
    for (let round = 0; round < 10; round++) {
      await app.page.evaluate(() => {
        for (let call = 0; call < 50; call++)
          void window.__bridge.invoke("get_close_action", {}).catch(() => {});
      });
      await app.goto("/");
      expect(await app.invoke("get_close_action")).toBeTruthy();
    }
    expect(app.consoleErrors.slice(before)).toEqual([]);
  });

  test("launch at login is registered with the argument that keeps the window hidden", async () => {
    const entry = join(home.path, ".config/autostart/app.korvalune.desktop.desktop");
    expect(await app.invoke("set_autostart", { enabled: true })).toBe(true);
    expect(readFileSync(entry, "utf8")).toMatch(/^Exec="\/.*\/korvalune" --minimized$/m);

    expect(await app.invoke("set_autostart", { enabled: false })).toBe(false);
    expect(existsSync(entry)).toBe(false);
  });

  test("the zoom command scales the page", async () => {
    const scale = () => app.page.evaluate(() => devicePixelRatio);
    await app.invoke("plugin:webview|set_webview_zoom", { value: 1.25 });
    await expect.poll(scale).toBe(1.25);
    await app.invoke("plugin:webview|set_webview_zoom", { value: 1 });
  });
});

describe("the page", () => {
  test("is served at any route, and files by their own type", async () => {
    await app.goto("/settings");
    await app.page.waitForSelector("#root > *");
    expect(await app.page.title()).toBe("Korvalune - Local Rank Tracker");

    const iconWidth = await app.page.evaluate(async () => {
      const icon = Object.assign(new Image(), { src: "/favicon.png" });
      await icon.decode();
      return icon.naturalWidth;
    });
    expect(iconWidth).toBeGreaterThan(0);
  });

  test("runs no foreign script, and reaches no address but the basemap's", async () => {
    const outsider = createServer((socket) => socket.destroy());
    let reached = 0;
    outsider.on("connection", () => reached++);
    await once(outsider.listen(0, publicAddress), "listening");
    onTestFinished(() => void outsider.close());
    const outside = `https://${publicAddress}:${(outsider.address() as AddressInfo).port}`;

    const violations = await app.page.evaluate(async (outside) => {
      const blocked: string[] = [];
      document.addEventListener("securitypolicyviolation", (event) => blocked.push(event.blockedURI));
      for (const source of [{ src: "https://example.com/foreign.js" }, { text: "document.title = 'ran'" }]) {
        document.head.append(Object.assign(document.createElement("script"), source));
      }
      document.body.append(Object.assign(new Image(), { src: `${outside}/pixel.png` }));
      for (const url of [
        "http://127.0.0.1:9100/tiles.pmtiles",
        "http://127.0.0.1:9200/other",
        `${outside}/data`,
      ]) {
        await fetch(url).catch(() => {});
      }
      const patience = Date.now() + 5000;
      while (blocked.length < 5 && Date.now() < patience)
        await new Promise((resolve) => setTimeout(resolve, 10));
      return blocked.sort();
    }, outside);

    expect(violations).toEqual([
      "http://127.0.0.1:9200/other",
      `${outside}/data`,
      `${outside}/pixel.png`,
      "https://example.com/foreign.js",
      "inline",
    ]);
    expect(reached).toBe(0);
    expect(await app.page.title()).not.toBe("ran");
  });

  test("is never left: outside addresses go to the opener, and only the allowed kinds", async () => {
    const followLink = (href: string, target: string) =>
      app.page.evaluate((link) => Object.assign(document.createElement("a"), link).click(), { href, target });

    await followLink("ftp://example.com/", "_self");
    await expect.poll(() => app.process.stdout).toContain("Not allowed to open url ftp://example.com/");
    await followLink("https://example.com/a", "_self");
    await expect.poll(() => home.opened()).toEqual(["https://example.com/a"]);
    await followLink("https://example.com/b", "_blank");
    await app.invoke("plugin:opener|open_url", { url: "mailto:a@example.com" });

    await expect
      .poll(() => home.opened().sort())
      .toEqual(["https://example.com/a", "https://example.com/b", "mailto:a@example.com"]);
    expect(await app.page.evaluate(() => location.origin)).toBe(pageOrigin);
  });

  test("saves a file that it offers to the Downloads folder", async () => {
    await app.page.evaluate(() => {
      const href = URL.createObjectURL(new Blob(["# Skill"], { type: "text/markdown" }));
      Object.assign(document.createElement("a"), { href, download: "skill.md" }).click();
    });
    await expect.poll(() => readFileSync(join(home.downloads, "skill.md"), "utf8")).toBe("# Skill");
  });
});

test("without a file manager to select it, revealing a file opens its folder", async () => {
  const own = await startApp();
  const path = await own.invoke<string>("save_log_export", { text: "log" });
  await own.invoke("reveal_export", { path });
  await expect.poll(() => own.home.opened()).toEqual([dirname(path)]);
});

test("the store file and local storage outlive a restart", async () => {
  const first = await startApp();
  const rid = await first.invoke("plugin:store|load", { path: "store.bin" });
  expect(await first.invoke("plugin:store|get", { rid, key: "seen" })).toBeNull();
  await first.invoke("plugin:store|set", { rid, key: "seen", value: true });
  await first.invoke("plugin:store|save", { rid });
  await first.page.evaluate(() => localStorage.setItem("korvalune.tab", "clients"));
  await first.quit();

  const second = await startApp({ home: first.home });
  const handle = await second.invoke("plugin:store|load", { path: "store.bin" });
  expect(await second.invoke("plugin:store|get", { rid: handle, key: "seen" })).toBe(true);
  expect(await second.page.evaluate(() => localStorage.getItem("korvalune.tab"))).toBe("clients");
});
