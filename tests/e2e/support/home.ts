import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { onTestFinished } from "vitest";

import { Child, type Environment } from "./child";

const appIdentifier = "app.korvalune.desktop";
const screenLayout = { screens: [{ name: "screen", x: 0, y: 0, width: 1920, height: 1200 }] };

/** A user account of its own: folders, environment, and the processes that run in it. */
export class Home {
  private readonly root = mkdtempSync(join(tmpdir(), "e2e-"));
  private readonly children: Child[] = [];
  readonly path = join(this.root, "home");
  readonly tmp = join(this.root, "tmp");
  readonly downloads = join(this.path, "Downloads");
  readonly dataDir = join(this.path, ".local/share", appIdentifier);
  readonly configDir = join(this.path, ".config", appIdentifier);
  readonly database = join(this.dataDir, "korvalune.db");
  readonly env: Environment = {
    HOME: this.path,
    TMPDIR: this.tmp,
    XDG_RUNTIME_DIR: join(this.root, "run"),
    PATH: `${join(this.root, "bin")}:${process.env.PATH}`,
    LANG: "C.UTF-8",
    TZ: "UTC",
    QT_QPA_PLATFORM: `offscreen:configfile=${join(this.root, "screen.json")}`,
    DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(this.root, "run/bus")}`,
    // The stand-in websites' addresses in the tests' own network, which the private-address guard admits.
    KORVALUNE_TEST_SITE_ADDRESSES: process.env.KORVALUNE_TEST_SITE_ADDRESSES ?? "",
  };

  constructor() {
    for (const folder of [this.downloads, this.tmp, join(this.root, "run"), join(this.root, "bin")]) {
      mkdirSync(folder, { recursive: true, mode: 0o700 });
    }
    writeFileSync(join(this.root, "screen.json"), JSON.stringify(screenLayout));
    const recorder = `#!/bin/sh\nprintf '%s\\n' "$1" >> '${join(this.root, "opened")}'\n`;
    writeFileSync(join(this.root, "bin/xdg-open"), recorder, { mode: 0o755 });
  }

  /** Starts a process that is ended with this home. */
  spawn(program: string, args: string[], env: Environment = {}, input = ""): Child {
    const child = new Child(program, args, { ...this.env, ...env }, input);
    this.children.push(child);
    return child;
  }

  /** Runs a tool to its end and returns its trimmed output. Throws when it fails. */
  run(program: string, args: string[], input = ""): string {
    return execFileSync(program, args, { env: this.env, input, encoding: "utf8", stdio: "pipe" }).trim();
  }

  /** Runs SQL on the program's database, which may be open, and returns the rows of the last statement. */
  sql<Row = Record<string, unknown>>(statements: string): Row[] {
    const rows = this.run("sqlite3", ["-bail", "-json", "-cmd", ".timeout 30000", this.database], statements);
    return rows ? (JSON.parse(rows) as Row[]) : [];
  }

  /** The addresses and folders that the program has handed to the desktop's opener. */
  opened(): string[] {
    const record = join(this.root, "opened");
    return existsSync(record) ? readFileSync(record, "utf8").split("\n").filter(Boolean) : [];
  }

  async remove(): Promise<void> {
    for (const child of this.children.reverse()) await child.kill();
    rmSync(this.root, { recursive: true, force: true, maxRetries: 10 });
  }
}

/** A home that is removed when the current test ends. In `beforeAll`, use `new Home()` and remove it yourself. */
export function createHome(): Home {
  const home = new Home();
  onTestFinished(() => home.remove());
  return home;
}
