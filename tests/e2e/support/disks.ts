import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect, onTestFinished } from "vitest";

/** Mounts in the tests' own namespace, until the current test ends. Create the folder's home first. */
function mount(folder: string, ...options: string[]): void {
  mkdirSync(folder, { recursive: true });
  execFileSync("mount", [...options, folder]);
  onTestFinished(() => void execFileSync("umount", ["--lazy", folder]));
}

export function makeReadOnly(folder: string): void {
  mount(folder, "--bind", "--read-only", folder);
}

/** An empty folder that is a disk of its own, small enough to fill. */
export class SmallDisk {
  private static readonly bytes = 64 << 20;
  private readonly ballast: string;

  constructor(folder: string) {
    mount(folder, "--types", "tmpfs", "--options", `size=${SmallDisk.bytes}`, "tmpfs");
    this.ballast = join(folder, "ballast");
  }

  fill(): void {
    expect(() => writeFileSync(this.ballast, Buffer.alloc(SmallDisk.bytes + 1))).toThrow("ENOSPC");
  }

  free(): void {
    rmSync(this.ballast);
  }
}
