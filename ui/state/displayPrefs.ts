import type { AppSettings } from "../api";
import { createStore, useStore } from "./store";

const dateFormats = ["system", "mdy", "dmy", "ymd"] as const;
const timeFormats = ["system", "12h", "24h"] as const;

export interface DisplayPrefs {
  date: (typeof dateFormats)[number];
  time: (typeof timeFormats)[number];
  distance: "metric" | "imperial";
  weekStart: "sunday" | "monday";
}

export function displayPrefsFromSettings(settings?: Partial<AppSettings> | null): DisplayPrefs {
  return {
    date: dateFormats.find((format) => format === settings?.date_format) ?? "system",
    time: timeFormats.find((format) => format === settings?.time_format) ?? "system",
    distance: settings?.distance_unit === "imperial" ? "imperial" : "metric",
    weekStart: settings?.week_start === "monday" ? "monday" : "sunday",
  };
}

const store = createStore(displayPrefsFromSettings());

export const displayPrefs = store.get;

export function setDisplayPrefs(prefs: DisplayPrefs): void {
  const held = store.get();
  const fields = Object.keys(held) as (keyof DisplayPrefs)[];
  if (fields.some((field) => held[field] !== prefs[field])) store.set(prefs);
}

/** Redraws on a change. The frame does so for the whole tree, so only a memoised view needs its own call. */
export function useDisplayPrefs(): DisplayPrefs {
  return useStore(store);
}
