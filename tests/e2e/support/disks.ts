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
  private static readonly pieceBytes = 8 << 20;
  private readonly folder: string;
  private pieces = 0;

  constructor(folder: string) {
    mount(folder, "--types", "tmpfs", "--options", `size=${SmallDisk.bytes}`, "tmpfs");
    this.folder = folder;
  }

  /** Tops the disk up with ballast files until one of them no longer fits, however full it was. */
  fill(): void {
    for (;;) {
      expect(this.pieces, "ballast files").toBeLessThanOrEqual(SmallDisk.bytes / SmallDisk.pieceBytes);
      try {
        writeFileSync(this.piece(this.pieces++), Buffer.alloc(SmallDisk.pieceBytes));
      } catch (error) {
        expect(error).toMatchObject({ code: "ENOSPC" });
        return;
      }
    }
  }

  free(): void {
    while (this.pieces > 0) rmSync(this.piece(--this.pieces), { force: true });
  }

  private piece(index: number): string {
    return join(this.folder, `ballast-${index}`);
  }
}
