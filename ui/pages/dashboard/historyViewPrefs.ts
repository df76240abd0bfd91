import { useEffect, useState } from "react";
import { readStoredText, writeStored } from "../../state";
import { keywordSorts, type KeywordSort } from "./history/keywordSummaries";
import type { HistoryFilter } from "./history/scanRows";

export const viewOptions = [
  { value: "keywords", label: "Keywords" },
  { value: "matrix", label: "Timeline" },
  { value: "runs", label: "Runs" },
] as const;

export const rangeOptions = [
  { value: "30", label: "30 days" },
  { value: "90", label: "90 days" },
  { value: "all", label: "All time" },
] as const;

export const sourceOptions = [
  { value: "all", label: "All sources" },
  { value: "native", label: "Local" },
  { value: "dataforseo", label: "API" },
] as const;

export const sortOptions = Object.entries(keywordSorts).map(([value, { label }]) => ({
  value: value as KeywordSort,
  label,
}));

export interface HistoryViewPrefs {
  view: (typeof viewOptions)[number]["value"];
  /** Absent until the user has chosen one. */
  range?: HistoryFilter["range"];
  source: HistoryFilter["source"];
  sort: KeywordSort;
  /** The keywords whose scans are open. */
  expanded: string[];
}

function parseObject(text: string | null): Record<string, unknown> {
  try {
    return Object(JSON.parse(text ?? "{}"));
  } catch {
    return {};
  }
}

/** A stored value that is not allowed counts as absent. */
export function parseHistoryViewPrefs(text: string | null): HistoryViewPrefs {
  const { view, range, source, sort, expanded } = parseObject(text);
  const among = <Value>(options: readonly { value: Value }[], stored: unknown) =>
    options.find((option) => option.value === stored)?.value;
  return {
    view: among(viewOptions, view) ?? "keywords",
    range: among(rangeOptions, range),
    source: among(sourceOptions, source) ?? "all",
    sort: among(sortOptions, sort) ?? "worst",
    expanded: Array.isArray(expanded) ? expanded.filter((keyword) => typeof keyword === "string") : [],
  };
}

export function useHistoryViewPrefs(projectId: string) {
  const key = `korvalune.history.${projectId}`;
  const [prefs, setPrefs] = useState(() => parseHistoryViewPrefs(readStoredText(key)));
  useEffect(() => writeStored(key, JSON.stringify(prefs)), [key, prefs]);
  return [
    prefs,
    (change: Partial<HistoryViewPrefs>) => setPrefs((held) => ({ ...held, ...change })),
  ] as const;
}
