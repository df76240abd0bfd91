import { execFileSync } from "node:child_process";
import { readdirSync } from "node:fs";

import type { Home } from "./home";

/**
 * The ids of the Chrome processes that the program of that home has started: Chrome and its helpers name their
 * profile, and its crash handlers a folder inside it.
 */
export function chromeProcesses(home: Home): number[] {
  return execFileSync("ps", ["-eww", "-o", "pid=,args="], { encoding: "utf8", maxBuffer: Infinity })
    .split("\n")
    .filter((line) => line.includes(`=${home.tmp}/korvalune-`))
    .map((line) => parseInt(line));
}

/** Those processes and their profile folders; empty between jobs. */
export function chromeLeftovers(home: Home): (number | string)[] {
  const profiles = readdirSync(home.tmp).filter((name) => /^korvalune-(chromium|print)-/.test(name));
  return [...chromeProcesses(home), ...profiles];
}

export function killChrome(home: Home): void {
  for (const id of chromeProcesses(home)) {
    try {
      process.kill(id, "SIGKILL");
    } catch {
      // It has already followed its parent.
    }
  }
}
