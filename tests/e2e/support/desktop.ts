import { execFileSync } from "node:child_process";

import type { Home } from "./home";
import { waitFor } from "./wait";

export interface Geometry {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** What the display shows, as the user sees it: native pop-ups and scroll bars included. */
export class Screenshot {
  constructor(
    readonly width: number,
    readonly height: number,
    /** Red, green, blue and an unused byte for each pixel, row by row. */
    readonly pixels: Uint8Array,
  ) {}

  /** The brightest colour channel in a region, from 0 to 255. */
  brightest({ left, top, right, bottom }: Region): number {
    let brightest = 0;
    for (let y = Math.round(top); y < Math.round(bottom); ++y) {
      for (let x = Math.round(left); x < Math.round(right); ++x) {
        const at = 4 * (y * this.width + x);
        brightest = Math.max(brightest, this.pixels[at]!, this.pixels[at + 1]!, this.pixels[at + 2]!);
      }
    }
    return brightest;
  }

  /** The share of the pixels that are light, as a light theme's grounds are: every channel at least 192. */
  lightShare(): number {
    let light = 0;
    for (let at = 0; at < this.pixels.length; at += 4) {
      if (Math.min(this.pixels[at]!, this.pixels[at + 1]!, this.pixels[at + 2]!) >= 192) ++light;
    }
    return light / (this.width * this.height);
  }
}

export interface Region {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** Reads an image in the X window dump format of a 24-bit display, whose pixels are 24 or 32 bits wide. */
function readWindowDump(dump: Buffer): Screenshot {
  const field = (index: number) => dump.readUInt32BE(4 * index);
  const [headerSize, width, height, byteOrder, bitsPerPixel, bytesPerLine, colors] = [
    field(0),
    field(4),
    field(5),
    field(7),
    field(11),
    field(12),
    field(19),
  ];
  if (bitsPerPixel !== 24 && bitsPerPixel !== 32)
    throw new Error(`A window dump of ${bitsPerPixel} bits per pixel`);
  const bytes = bitsPerPixel / 8;
  const start = headerSize + 12 * colors;
  const pixels = new Uint8Array(4 * width * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = start + y * bytesPerLine + bytes * x;
      const value = byteOrder === 0 ? dump.readUIntLE(at, bytes) : dump.readUIntBE(at, bytes);
      pixels.set([(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff], 4 * (y * width + x));
    }
  }
  return new Screenshot(width, height, pixels);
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

  /** What a window shows now, by default the whole screen. A pop-up of its own is not part of the screen's. */
  screenshot(window = "root"): Screenshot {
    const target = window === "root" ? ["-root"] : ["-id", window];
    const dump = execFileSync("xwd", [...target, "-silent"], { env: this.home.env, maxBuffer: 1 << 28 });
    return readWindowDump(dump);
  }

  /** The program's open menu or pop-up, such as a drop-down's list or a picker, once it is on screen. */
  waitForPopup(): Promise<string> {
    return waitFor("a pop-up", () =>
      this.home
        .run("xwininfo", ["-root", "-children"])
        .match(/0x[0-9a-f]+(?= "Korvalune")/g)
        ?.find((id) =>
          /IsViewable\s+Override Redirect State: yes/.test(this.home.run("xwininfo", ["-id", id])),
        ),
    );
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
    await this.waitForPopup();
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
