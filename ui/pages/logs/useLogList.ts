import { useCallback, useEffect, useRef, useState } from "react";
import { invoke, type LogEntry } from "../../api";
import { useInterval } from "../../state";
import { fetchLogs, type LogFilter } from "./logFilter";

const pageSize = 50;
const refreshMs = 10_000;

type Mode = "replace" | "append" | "merge";

interface LogList {
  entries: LogEntry[];
  hasMore: boolean;
  /** The list could not be loaded for the current filter. */
  failed: boolean;
}

const emptyList: LogList = { entries: [], hasMore: false, failed: false };

function withPage(list: LogList, page: LogEntry[], mode: Mode): LogList {
  // Entries written meanwhile shift the offsets, so a further page can repeat some too.
  const shown = new Set(list.entries.map((entry) => entry.id));
  const unseen = page.filter((entry) => !shown.has(entry.id));
  const hasMore = page.length === pageSize;
  if (mode === "append") return { ...list, entries: [...list.entries, ...unseen], hasMore };
  // A whole page of new entries may not reach down to the shown ones, and merging would hide the gap.
  if (mode === "replace" || list.failed || unseen.length === pageSize)
    return { entries: page, hasMore, failed: false };
  return unseen.length === 0 ? list : { ...list, entries: [...unseen, ...list.entries] };
}

/** The entries that match a filter, newest first. While `live`, new ones appear by themselves. */
export function useLogList({ category, severity, search }: LogFilter, live: boolean) {
  const [list, setList] = useState(emptyList);
  const [running, setRunning] = useState<Mode | null>("replace");
  const newest = useRef(0);

  const load = useCallback(
    async (mode: Mode, offset = 0) => {
      const request = ++newest.current;
      setRunning(mode);
      try {
        const page = await fetchLogs({ category, severity, search }, pageSize, offset);
        if (request !== newest.current) return;
        setList((held) => withPage(held, page, mode));
      } catch (error) {
        if (request !== newest.current) return;
        console.error("Failed to fetch logs:", error);
        if (mode === "replace") setList((held) => ({ ...held, failed: true }));
      }
      setRunning(null);
    },
    [category, severity, search],
  );

  useEffect(() => void load("replace"), [load]);
  useInterval(() => running === null && void load("merge"), live ? refreshMs : null);

  /** Deletes the whole log, whatever the filter. */
  async function clear() {
    await invoke("clear_logs");
    newest.current++;
    setRunning(null);
    setList(emptyList);
  }

  return {
    ...list,
    loading: running === "replace",
    loadingMore: running === "append",
    refresh: () => load("replace"),
    loadMore: () => load("append", list.entries.length),
    clear,
  };
}
