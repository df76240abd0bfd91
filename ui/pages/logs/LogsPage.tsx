import { ClipboardList, SearchX } from "lucide-react";
import { useEffect, useState } from "react";
import { toast } from "sonner";
import { errorText } from "../../api";
import { Button, EmptyState, LoadError, PageBody, PageHeader, Spinner, useBusy } from "../../kit";
import { pluralCount } from "../../state";
import { exportLogs } from "./exportLogs";
import { LogEntryCard } from "./LogEntryCard";
import { noFilter, type LogFilter } from "./logFilter";
import { LogFilterBar } from "./LogFilterBar";
import { useLogList } from "./useLogList";

const searchDelayMs = 300;

function ClearConfirmation({ clear, onClose }: { clear(): Promise<void>; onClose(): void }) {
  const confirm = () =>
    clear().then(onClose, (error) => {
      console.error("Failed to clear logs:", error);
      toast.error(errorText(error, "Failed to clear logs"));
    });
  return (
    <div
      role="alert"
      className="flex items-center gap-2 rounded-xl border border-red-500/30 bg-red-500/10 px-4 py-3"
    >
      <p className="flex-1 text-sm text-red-300">
        Are you sure? This will permanently delete all log entries.
      </p>
      <Button autoFocus variant="ghost" size="sm" onClick={onClose}>
        Cancel
      </Button>
      <Button variant="danger" size="sm" onClick={confirm}>
        Delete All Logs
      </Button>
    </div>
  );
}

interface NoEntriesProps {
  list: ReturnType<typeof useLogList>;
  filter: LogFilter;
  onClearFilters(): void;
}

function NoEntries({ list, filter, onClearFilters }: NoEntriesProps) {
  if (list.loading)
    return (
      <p className="flex items-center justify-center gap-3 py-16 text-sm text-gray-400">
        <Spinner size={20} className="text-korva-500" /> Loading logs...
      </p>
    );
  if (list.failed)
    return (
      <LoadError
        title="Couldn't load the log"
        message="Something went wrong fetching the log entries."
        onRetry={list.refresh}
      />
    );
  if (!filter.category && !filter.severity && !filter.search.trim()) {
    return (
      <EmptyState icon={ClipboardList} title="No log entries">
        System events will appear here as you use Korvalune.
      </EmptyState>
    );
  }
  return (
    <EmptyState icon={SearchX} title="No entries match these filters">
      <p>Try a broader search or different filters.</p>
      <Button variant="secondary" size="sm" onClick={onClearFilters}>
        Clear filters
      </Button>
    </EmptyState>
  );
}

export function LogsPage() {
  const [typed, setTyped] = useState(noFilter);
  const [search, setSearch] = useState("");
  const [openId, setOpenId] = useState<string | null>(null);
  const [clearing, setClearing] = useState(false);
  const [exporting, runExport] = useBusy();

  useEffect(() => {
    const timer = setTimeout(() => setSearch(typed.search), searchDelayMs);
    return () => clearTimeout(timer);
  }, [typed.search]);

  const filter = { ...typed, search };
  const list = useLogList(filter, !search.trim() && openId === null);
  const { entries } = list;

  // An open entry holds the refresh back, so one that a filter has taken off the list must not count as open.
  if (openId !== null && !entries.some((entry) => entry.id === openId)) setOpenId(null);

  function clearFilters() {
    setTyped(noFilter);
    setSearch("");
  }

  const actions = (
    <>
      <Button variant="secondary" size="sm" className="h-10" onClick={list.refresh}>
        ↻ Refresh
      </Button>
      {entries.length > 0 && (
        <>
          <Button
            variant="secondary"
            size="sm"
            className="h-10"
            title="Save the entries matching these filters as a text file"
            disabled={exporting}
            onClick={() => runExport(() => exportLogs(filter))}
          >
            {exporting ? "Exporting..." : "Export log"}
          </Button>
          <Button variant="danger" size="sm" className="h-10" onClick={() => setClearing(true)}>
            Clear All
          </Button>
        </>
      )}
    </>
  );

  return (
    <>
      <PageHeader title="System Log" subtitle="Activity history and event log" />
      <PageBody className="flex max-w-5xl flex-col gap-4">
        <LogFilterBar filter={typed} onChange={setTyped} actions={actions} />
        {clearing && <ClearConfirmation clear={list.clear} onClose={() => setClearing(false)} />}
        {entries.length === 0 ? (
          <NoEntries list={list} filter={typed} onClearFilters={clearFilters} />
        ) : (
          <>
            <ul className="flex flex-col gap-2">
              {entries.map((entry) => (
                <LogEntryCard
                  key={entry.id}
                  entry={entry}
                  open={entry.id === openId}
                  onToggle={() => setOpenId(entry.id === openId ? null : entry.id)}
                />
              ))}
            </ul>
            {list.hasMore && (
              <Button
                variant="secondary"
                className="self-center"
                disabled={list.loading || list.loadingMore}
                onClick={list.loadMore}
              >
                {list.loadingMore ? "Loading..." : "Load More"}
              </Button>
            )}
            <p className="text-center font-mono text-xs text-gray-400">
              {pluralCount(entries.length, "entry", "entries")} shown
            </p>
          </>
        )}
      </PageBody>
    </>
  );
}
