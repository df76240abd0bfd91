import { useState } from "react";
import type { ScanHistoryRow } from "../../api";
import { Button, Input, Segmented, Select } from "../../kit";
import { pluralCount } from "../../state";
import { scanDateTime } from "./history/historyLabels";
import { ShowEarlier, useShownCount } from "./history/marks";
import { rangeOptions, sortOptions, sourceOptions, viewOptions } from "./historyViewPrefs";
import type { BulkActions } from "./useBulkActions";
import type { ScanHistory } from "./useScanHistory";

export function ViewChoice({ prefs, changePrefs }: ScanHistory) {
  return (
    <Segmented
      label="View"
      options={viewOptions}
      value={prefs.view}
      onChange={(view) => changePrefs({ view })}
    />
  );
}

export function HistoryControls(props: {
  history: ScanHistory;
  search: string;
  onSearch(text: string): void;
}) {
  const { history, search, onSearch } = props;
  const { prefs, filter, changePrefs } = history;
  return (
    <div className="flex flex-wrap items-center gap-3">
      <Segmented
        label="Date range"
        options={rangeOptions}
        value={filter.range}
        onChange={(range) => changePrefs({ range })}
      />
      {history.hasBothSources && (
        <div title="Local and API scans can rank differently, so changes only compare like with like">
          <Segmented
            label="Scan source"
            options={sourceOptions}
            value={filter.source}
            onChange={(source) => changePrefs({ source })}
          />
        </div>
      )}
      <div className="ml-auto min-w-[9rem] max-w-xs flex-1">
        <Input
          aria-label="Filter keywords"
          placeholder="Filter keywords"
          className="!py-2.5"
          value={search}
          onChange={({ target }) => onSearch(target.value)}
        />
      </div>
      {prefs.view !== "runs" && (
        <div className="w-52">
          <Select
            aria-label="Sort keywords"
            className="!py-2.5"
            options={sortOptions}
            value={prefs.sort}
            onChange={(sort) => changePrefs({ sort })}
          />
        </div>
      )}
    </div>
  );
}

interface ScansBarProps {
  scans: ScanHistoryRow[];
  bulk: BulkActions;
}

export function FailedScans({
  scans,
  bulk,
  onOpenScan,
}: ScansBarProps & { onOpenScan(scanId: string): void }) {
  const [isOpen, setOpen] = useState(false);
  const [count, showMore] = useShownCount();
  if (scans.length === 0) return null;
  const question = `Delete ${pluralCount(scans.length, "failed or cancelled scan", "failed or cancelled scans")}?`;
  return (
    <div className="rounded-xl border border-rank-bad/20 bg-rank-bad/5 text-sm">
      <div className="flex items-center gap-2 py-2 pl-4 pr-2">
        <p className="flex-1 text-red-300">
          {pluralCount(scans.length, "scan failed or was cancelled", "scans failed or were cancelled")}
        </p>
        <Button variant="ghost" size="sm" aria-expanded={isOpen} onClick={() => setOpen(!isOpen)}>
          {isOpen ? "Hide" : "Review"}
        </Button>
        <Button
          variant="danger"
          size="sm"
          disabled={bulk.busy}
          onClick={() => bulk.deleteScans(scans, question, "This can't be undone.")}
        >
          Clear them
        </Button>
      </div>
      {isOpen && (
        <div className="max-h-60 overflow-y-auto border-t border-rank-bad/20 p-1">
          {scans.slice(0, count).map((scan) => (
            <button
              key={scan.id}
              type="button"
              className="flex w-full items-center gap-4 rounded-lg px-3 py-1.5 text-left hover:bg-rank-bad/10"
              onClick={() => onOpenScan(scan.id)}
            >
              <span className="w-32 shrink-0 whitespace-nowrap text-gray-400">{scanDateTime(scan)}</span>
              <span className="flex-1 truncate text-gray-200">{scan.keyword}</span>
              <span className="text-xs font-bold uppercase tracking-wider text-rank-bad">{scan.status}</span>
            </button>
          ))}
          {scans.length > count && (
            <div className="text-center">
              <ShowEarlier
                hidden={scans.length - count}
                one="earlier scan"
                many="earlier scans"
                onShow={showMore}
              />
            </div>
          )}
        </div>
      )}
    </div>
  );
}

export function SelectionBar({ scans, bulk, onClear }: ScansBarProps & { onClear(): void }) {
  if (scans.length === 0) return null;
  const count = pluralCount(scans.length, "scan", "scans");
  return (
    <div className="sticky top-2 z-20 flex items-center gap-2 rounded-xl border border-korva-500/30 bg-dark-900 py-2 pl-4 pr-2 shadow-surface">
      <p className="flex-1 text-sm font-medium text-korva-400">{count} selected</p>
      <Button variant="secondary" size="sm" disabled={bulk.busy} onClick={() => bulk.exportScans(scans)}>
        Export CSV
      </Button>
      <Button
        variant="danger"
        size="sm"
        disabled={bulk.busy}
        onClick={() => bulk.deleteScans(scans, `Delete ${count}?`, "Their results cannot be recovered.")}
      >
        Delete
      </Button>
      <Button variant="ghost" size="sm" onClick={onClear}>
        Clear selection
      </Button>
    </div>
  );
}
