import type { AppSettings } from "../../api";

const minDelayGapMs = 1000;
const maxKeepLast = 100;

function clamp(value: number, lowest: number, highest: number): number {
  return Number.isFinite(value) ? Math.min(Math.max(value, lowest), highest) : lowest;
}

/** The more points are searched at once, the longer the pauses. The shorter pause is also the lowest one allowed. */
export function defaultDelays(concurrency: number): Pick<AppSettings, "min_delay_ms" | "max_delay_ms"> {
  if (concurrency >= 3) return { min_delay_ms: 4500, max_delay_ms: 9500 };
  if (concurrency === 2) return { min_delay_ms: 3000, max_delay_ms: 7000 };
  return { min_delay_ms: 2000, max_delay_ms: 5000 };
}

/**
 * Applies the bounds that the back end applies on saving, so that the page shows what will be stored. A custom logo
 * that is missing is not replaced here: the page asks for one instead.
 */
export function normalizeSettingsRecord(settings: AppSettings): AppSettings {
  const concurrency = clamp(settings.concurrency, 1, 3);
  const minDelay = Math.max(settings.min_delay_ms, defaultDelays(concurrency).min_delay_ms);
  const cap = settings.dataforseo_monthly_cap_usd;
  return {
    ...settings,
    concurrency,
    min_delay_ms: minDelay,
    max_delay_ms: Math.max(settings.max_delay_ms, minDelay + minDelayGapMs),
    keep_last_scans_per_keyword: clamp(settings.keep_last_scans_per_keyword, 0, maxKeepLast),
    dataforseo_monthly_cap_usd: cap !== null && isCap(cap) ? cap : null,
    report_contact_name: settings.report_contact_name?.trim() || null,
    report_contact_phone: settings.report_contact_phone?.trim() || null,
    report_contact_url: settings.report_contact_url?.trim() || null,
  };
}

function isCap(dollars: number): boolean {
  return Number.isFinite(dollars) && dollars >= 0;
}

/** Undefined for a text that is not a valid count. */
export function readKeepLast(text: string): number | undefined {
  const count = Number(text);
  return text.trim() && Number.isInteger(count) && count >= 0 && count <= maxKeepLast ? count : undefined;
}

/** Null for an empty text, which means no cap, and undefined for an invalid one. */
export function readSpendCap(text: string): number | null | undefined {
  if (!text.trim()) return null;
  return isCap(Number(text)) ? Number(text) : undefined;
}

export function isWebAddress(text: string): boolean {
  return /^https?:\/\/[^\s/?#]\S*$/i.test(text.trim());
}

export function invalidSectionsMessage(names: string[]): string | null {
  if (names.length === 0) return null;
  if (names.length === 1) return `Fix the invalid value in ${names[0]}`;
  return `Fix invalid values in ${names.slice(0, -1).join(", ")} and ${names.at(-1)}`;
}
