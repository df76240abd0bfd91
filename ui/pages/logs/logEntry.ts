import type { LogEntry } from "../../api";

/** An entry's details as key and text, or null when it has none or they are no JSON object. */
export function detailRows({ details }: LogEntry): [key: string, text: string][] | null {
  try {
    const parsed: unknown = JSON.parse(details ?? "null");
    if (typeof parsed !== "object" || parsed === null) return null;
    return Object.entries(parsed).map(([key, value]) => [
      key,
      typeof value === "string" ? value : JSON.stringify(value),
    ]);
  } catch {
    return null;
  }
}

/** An entry as it is copied and exported. */
export function logEntryText(entry: LogEntry): string {
  const details =
    detailRows(entry)?.map(([key, text]) => `${key}: ${text}`) ?? (entry.details ? [entry.details] : []);
  return [
    `[${entry.timestamp}] ${entry.severity.toUpperCase()} ${entry.category}/${entry.event_type}`,
    entry.description,
    ...details.map((line) => `  ${line}`),
  ].join("\n");
}
