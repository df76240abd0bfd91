// Remembered view choices. They are a convenience, so a storage that fails simply remembers nothing.

import { useState } from "react";

export function readStoredText(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

/** The stored choice, or undefined when there is none or it is not among the allowed ones. */
function readStored<Choice extends string>(key: string, allowed: readonly Choice[]): Choice | undefined {
  const text = readStoredText(key);
  return allowed.find((choice) => choice === text);
}

export function writeStored(key: string, text: string): void {
  try {
    localStorage.setItem(key, text);
  } catch {
    // The choice still holds for this run.
  }
}

/** A choice that is read once and stored with every change. */
export function useStoredChoice<Choice extends string>(
  key: string,
  allowed: readonly Choice[],
  fallback: Choice,
): [Choice, (choice: Choice) => void] {
  const [choice, setChoice] = useState(() => readStored(key, allowed) ?? fallback);
  const choose = (chosen: Choice) => {
    setChoice(chosen);
    writeStored(key, chosen);
  };
  return [choice, choose];
}
