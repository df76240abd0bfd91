import { toast } from "sonner";
import { errorText, invoke, type LogEntry } from "../../api";
import { showExportToast } from "../../map/exportToast";
import { pluralCount } from "../../state";
import { logEntryText } from "./logEntry";
import { fetchLogs, type LogFilter } from "./logFilter";

const pageSize = 200;
const maxEntries = 5000;

async function collect(filter: LogFilter): Promise<LogEntry[]> {
  const entries: LogEntry[] = [];
  while (entries.length < maxEntries) {
    const page = await fetchLogs(filter, pageSize, entries.length);
    entries.push(...page);
    if (page.length < pageSize) break;
  }
  return entries;
}

/** Saves the newest entries that match the filter as a text file in the export folder. */
export async function exportLogs(filter: LogFilter): Promise<void> {
  try {
    const entries = await collect(filter);
    if (entries.length === 0) return void toast("Nothing to export");
    const path = await invoke("save_log_export", { text: `${entries.map(logEntryText).join("\n\n")}\n` });
    showExportToast(`Exported ${pluralCount(entries.length, "log entry", "log entries")}`, path);
  } catch (error) {
    console.error("Failed to export logs:", error);
    toast.error(errorText(error, "Couldn't export the log"));
  }
}
