import type { Home } from "./home";
import { waitFor } from "./wait";

export interface Geometry {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** A real X display with a window manager, as a user at its keyboard and mouse meets it. */
export class Desktop {
  constructor(private readonly home: Home) {}

  /** The id of the program's window while it is on screen. */
  window(): string | undefined {
    const managed = this.home.run("xprop", ["-root", "_NET_CLIENT_LIST"]).match(/0x[0-9a-f]+/g) ?? [];
    return managed.find((id) => /"Korvalune"\n[^]*IsViewable/.test(this.home.run("xwininfo", ["-id", id])));
  }

  waitForWindow(): Promise<string> {
    return waitFor("the window", () => this.window());
  }

  geometry(window: string): Geometry {
    const facts = this.home.run("xwininfo", ["-id", window]);
    const read = (label: string) => Number(new RegExp(`${label}: +(-?\\d+)`).exec(facts)?.[1]);
    return {
      x: read("Absolute upper-left X"),
      y: read("Absolute upper-left Y"),
      width: read("Width"),
      height: read("Height"),
    };
  }

  isMaximized(window: string): boolean {
    return this.home.run("xprop", ["-id", window, "_NET_WM_STATE"]).includes("MAXIMIZED");
  }

  xdotool(...args: (string | number)[]): string {
    return this.home.run("xdotool", args.map(String));
  }

  /** Presses the window manager's close shortcut in the program's window. */
  async closeWindow(): Promise<void> {
    this.xdotool("windowactivate", "--sync", await this.waitForWindow(), "key", "alt+F4");
  }

  /** Waits until a dialog of the program has the keyboard. */
  async waitForDialog(): Promise<void> {
    await waitFor("a dialog", () => this.xdotool("getwindowfocus", "getwindowname").endsWith(" — Korvalune"));
  }

  async startTray(): Promise<void> {
    this.home.spawn("trayer", ["--edge", "bottom", "--align", "left", "--widthtype", "request"]);
    await waitFor("the tray", () => this.home.run("xwininfo", ["-root", "-tree"]).includes('"trayer"'));
  }

  /** Clicks the program's tray icon: 1 is the left button, 3 the right one. */
  async clickTrayIcon(button: number): Promise<void> {
    const icon = await waitFor("the tray icon", () => {
      const inTray = this.home.run("xwininfo", ["-name", "panel", "-tree"]);
      const id = /(0x[0-9a-f]+) "Korvalune"/.exec(inTray)?.[1];
      return id && this.home.run("xwininfo", ["-id", id]).includes("IsViewable") ? id : undefined;
    });
    this.xdotool("mousemove", "--window", icon, 8, 8, "click", button);
  }

  /** Chooses the entry of the open menu that is this many places from its top, counting from 1. */
  async chooseMenuEntry(place: number): Promise<void> {
    await waitFor("the menu", () =>
      this.home
        .run("xwininfo", ["-root", "-children"])
        .match(/0x[0-9a-f]+(?= "Korvalune")/g)
        ?.some((id) =>
          /IsViewable\s+Override Redirect State: yes/.test(this.home.run("xwininfo", ["-id", id])),
        ),
    );
    this.xdotool("key", ...Array<string>(place).fill("Down"), "Return");
  }
}

/** Starts a display of the given size, on which everything started in the home from now on appears. */
export async function startDesktop(home: Home, size = "2200x1400"): Promise<Desktop> {
  // Without a socket file the display lives in the tests' network namespace alone.
  const options = ["-displayfd", "1", "-nolisten", "unix", "-noreset", "-screen", "0", `${size}x24`];
  const server = home.spawn("Xvfb", options);
  home.env.DISPLAY = `:${await waitFor("the display", () => /(\d+)\n/.exec(server.stdout)?.[1])}`;
  home.env.QT_QPA_PLATFORM = "xcb";

  // xdotool's first key changes the keyboard map, and the window manager then reloads its bindings, losing any key
  // pressed meanwhile. A harmless key now settles the map before the window manager and the tests' keys.
  home.run("xdotool", ["key", "shift"]);
  const manager = home.spawn("openbox", ["--startup", "echo ready"]);
  await waitFor("the window manager", () => manager.stdout.includes("ready"));
  return new Desktop(home);
}
