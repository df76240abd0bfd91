import { invoke, type LogCategory, type LogEntry, type LogSeverity } from "../../api";

/** An empty text lets everything through. */
export interface LogFilter {
  category: LogCategory | "";
  severity: LogSeverity | "";
  search: string;
}

export const noFilter: LogFilter = { category: "", severity: "", search: "" };

export function fetchLogs(
  { category, severity, search }: LogFilter,
  limit: number,
  offset: number,
): Promise<LogEntry[]> {
  return invoke("get_logs", {
    category: category || undefined,
    severity: severity || undefined,
    search: search || undefined,
    limit,
    offset,
  });
}
