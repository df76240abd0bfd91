import { ChevronLeft, ChevronRight, Download } from "lucide-react";
import type { Scan } from "../../api";
import { Button, IconButton, plainKey, Select, Spinner, useKeyShortcut } from "../../kit";
import { formatDate, pluralCount, scanTime } from "../../state";
import { keywordScanNavigation, latestScanPerKeyword } from "./scanNavigation";

interface ScanChoiceProps {
  scans: Scan[];
  shownScan: Scan;
  onOpenScan(scanId: string): void;
}

function KeywordSwitcher({ scans, shownScan, onOpenScan }: ScanChoiceProps) {
  const latest = latestScanPerKeyword(scans);
  const { keyword } = shownScan;
  if (latest.length <= 1) return <span className="truncate text-sm font-semibold text-white">{keyword}</span>;

  const keywords = latest.map((scan) => scan.keyword);
  if (!keywords.includes(keyword)) keywords.unshift(keyword);
  return (
    <div className="max-w-xs shrink-0">
      <Select
        aria-label="Keyword"
        title="Switch to another keyword's latest scan"
        className="!w-auto max-w-full !py-1.5 !pl-3 font-semibold"
        options={keywords.map((value) => ({ value, label: value }))}
        value={keyword}
        onChange={(chosen) => {
          const scan = latest.find((candidate) => candidate.keyword === chosen);
          if (scan) onOpenScan(scan.id);
        }}
      />
    </div>
  );
}

const directions = {
  older: { label: "Older scan", icon: ChevronLeft, key: "ArrowLeft", keyName: "Left arrow", end: "oldest" },
  newer: {
    label: "Newer scan",
    icon: ChevronRight,
    key: "ArrowRight",
    keyName: "Right arrow",
    end: "newest",
  },
};

function StepButton(props: { to: keyof typeof directions; scan?: Scan; onOpenScan(scanId: string): void }) {
  const { to, scan, onOpenScan } = props;
  const { label, icon, key, keyName, end } = directions[to];
  const open = () => scan && onOpenScan(scan.id);
  useKeyShortcut((event) => plainKey(event, key), open, { enabled: scan !== undefined });
  return (
    <IconButton
      label={label}
      title={
        scan ? `${label}: ${formatDate(new Date(scanTime(scan)))} (${keyName})` : `This is the ${end} scan`
      }
      icon={icon}
      disabled={!scan}
      onClick={open}
    />
  );
}

function ScanStepper({ scans, shownScan, onOpenScan }: ScanChoiceProps) {
  const { position, count, older, newer } = keywordScanNavigation(scans, shownScan);
  if (count <= 1 || position === 0) return null;
  return (
    <div
      role="group"
      aria-label="Scans of this keyword"
      className="flex shrink-0 items-center gap-1 rounded-xl border border-dark-700 bg-dark-900"
    >
      <StepButton to="older" scan={older} onOpenScan={onOpenScan} />
      <span className="font-mono text-sm text-gray-300">
        {position} of {count}
      </span>
      <StepButton to="newer" scan={newer} onOpenScan={onOpenScan} />
    </div>
  );
}

interface ExportButtonProps {
  exporting: boolean;
  /** Absent while there is nothing to export. */
  onExport?(): void;
}

/** Stands among the page's own actions, where the row above the map would leave it too little room. */
export function ExportImageButton({ exporting, onExport }: ExportButtonProps) {
  return (
    <Button variant="secondary" disabled={exporting || !onExport} onClick={onExport}>
      {exporting ? <Spinner /> : <Download aria-hidden size={16} />}
      {exporting ? "Exporting..." : "Export Image"}
    </Button>
  );
}

export function ScanToolbar({ pointCount, ...choice }: ScanChoiceProps & { pointCount: number }) {
  return (
    // Where the controls do not fit on one line, the last of them moves to a second rather than losing its text.
    <div className="flex min-h-10 shrink-0 flex-wrap items-center gap-x-3 gap-y-1.5 pt-1">
      <KeywordSwitcher {...choice} />
      <ScanStepper {...choice} />
      {pointCount > 0 && (
        <span className="shrink-0 font-mono text-sm text-gray-400">
          {pluralCount(pointCount, "point", "points")}
        </span>
      )}
    </div>
  );
}
