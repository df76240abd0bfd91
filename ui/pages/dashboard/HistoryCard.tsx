import { History } from "lucide-react";
import { useMemo, useState } from "react";
import { useNavigate } from "react-router";
import type { Project } from "../../api";
import { Card, CardTitle, EmptyState, LoadError, SiteLink, toggled } from "../../kit";
import { scanPath } from "../paths";
import { KeywordHistoryTable, type KeywordControls } from "./history/KeywordHistoryTable";
import { sortKeywordSummaries, timelineMatrix } from "./history/keywordSummaries";
import { HistoryNotice } from "./history/marks";
import { groupRuns } from "./history/runs";
import { RunsList } from "./history/RunsList";
import { TimelineGrid } from "./history/TimelineGrid";
import { FailedScans, HistoryControls, SelectionBar, ViewChoice } from "./historyBars";
import { useBulkActions } from "./useBulkActions";
import type { ScanHistory } from "./useScanHistory";
import type { ScanStarter } from "./useScanStarter";

function NoHistory({ totals, loading, reload }: ScanHistory) {
  if (!totals && loading) return <HistoryNotice>Loading scans…</HistoryNotice>;
  if (!totals) {
    return (
      <LoadError
        title="Couldn't load scan history"
        message="Something went wrong fetching this project's scans."
        onRetry={reload}
      />
    );
  }
  return (
    <EmptyState icon={History} title="No scans yet">
      <p>
        Click <span className="font-medium text-korva-500">Scan all keywords</span> above to build this
        project's history
      </p>
      <SiteLink path="/docs/scan-times/">How long scans take</SiteLink>
    </EmptyState>
  );
}

const keywordContains =
  (search: string) =>
  ({ keyword }: { keyword: string }) =>
    keyword.toLowerCase().includes(search.toLowerCase());

function ChosenView({
  history,
  search,
  controls,
}: {
  history: ScanHistory;
  search: string;
  controls: KeywordControls;
}) {
  const { prefs, scans, summaries, filter, now } = history;
  const { view, sort } = prefs;
  const [expandedDays, setExpandedDays] = useState<string[]>([]);
  // Worked out again only when what they depend on changes, not whenever the page draws.
  const shown = useMemo(
    () => sortKeywordSummaries(summaries.filter(keywordContains(search)), sort),
    [summaries, search, sort],
  );
  const runs = useMemo(
    () => (view === "runs" ? groupRuns(scans.filter(keywordContains(search)), filter, now) : []),
    [view, scans, search, filter, now],
  );
  const matrix = useMemo(() => (view === "matrix" ? timelineMatrix(shown) : null), [view, shown]);

  if (view === "runs") {
    return (
      <RunsList
        runs={runs}
        expandedDays={expandedDays}
        onToggleExpanded={(day) => setExpandedDays(toggled(expandedDays, day))}
        onOpenScan={controls.onOpenScan}
      />
    );
  }
  if (matrix) return <TimelineGrid matrix={matrix} onOpenScan={controls.onOpenScan} />;
  if (shown.length === 0) return <HistoryNotice>No keywords match "{search}"</HistoryNotice>;
  return <KeywordHistoryTable summaries={shown} controls={controls} />;
}

interface HistoryCardProps {
  project: Project;
  history: ScanHistory;
  starter: ScanStarter;
}

export function HistoryCard({ project, history, starter }: HistoryCardProps) {
  const { scans, failed, prefs, changePrefs } = history;
  const navigate = useNavigate();
  const bulk = useBulkActions(project.id, history.reload);
  const [search, setSearch] = useState("");
  const [ticked, setTicked] = useState<string[]>([]);
  const selectedIds = useMemo(() => new Set(ticked), [ticked]);
  const selected = useMemo(() => scans.filter((scan) => selectedIds.has(scan.id)), [scans, selectedIds]);

  const controls: KeywordControls = {
    expandedKeywords: prefs.expanded,
    selectedIds,
    spacingMeters: project.grid_spacing_meters,
    canScan: starter.canScan,
    now: history.now,
    onToggleExpanded: (keyword) => changePrefs({ expanded: toggled(prefs.expanded, keyword) }),
    onToggleSelected: (scanId) => setTicked(toggled(ticked, scanId)),
    onOpenScan: (scanId) => void navigate(scanPath(project.id, scanId)),
    onScanKeyword: starter.scanKeyword,
    onDeleteScan(scanId) {
      setTicked(ticked.filter((id) => id !== scanId));
      history.deleteScan(scanId);
    },
  };

  return (
    <Card className="space-y-4 p-5 max-[1100px]:p-4">
      <div className="flex items-center justify-between gap-4">
        <CardTitle>Scan History</CardTitle>
        {scans.length > 0 && <ViewChoice {...history} />}
      </div>
      {scans.length === 0 ? (
        <NoHistory {...history} />
      ) : (
        <>
          <HistoryControls history={history} search={search} onSearch={setSearch} />
          <FailedScans scans={failed} bulk={bulk} onOpenScan={controls.onOpenScan} />
          <SelectionBar scans={selected} bulk={bulk} onClear={() => setTicked([])} />
          <ChosenView history={history} search={search.trim()} controls={controls} />
          <p className="text-xs text-gray-500">
            Map rank is the average across every grid point, counting points where the business wasn't found
            as 20. Changes compare scans on the same grid and source.
          </p>
        </>
      )}
    </Card>
  );
}
