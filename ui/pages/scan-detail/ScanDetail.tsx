import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { ignoreFailure, readFlag, setFlag, type Project } from "../../api";
import { LoadError, PageHeader, StatusIllustration } from "../../kit";
import { gridReachMeters } from "../../map/gridShapes";
import { pointPanelWidth } from "../../map/RankDetails";
import { formatMapRank, mapRankColor } from "../../map/rankColors";
import { ScanMap, type ScanMapHandle } from "../../map/ScanMap";
import { averageRank } from "../../map/scanView";
import { formatDateTime, scanTime, useScanContext } from "../../state";
import { projectPath, scanPath } from "../paths";
import { EditProjectButton } from "../project-form/EditProjectButton";
import { BusinessLine, Centered, ProjectGate, type ProjectPageProps } from "../ProjectGate";
import { useSettings } from "../useSettings";
import { ScanSidePanel } from "./ScanSidePanel";
import { ExportImageButton, ScanToolbar } from "./ScanToolbar";
import { TopCompetitorsPanel } from "./TopCompetitorsPanel";
import { useScanEnds } from "./useScanEnds";
import { useScanImageExport } from "./useScanImageExport";
import { useScanRoute } from "./useScanRoute";
import { useCompetitors, useShownResults } from "./useShownResults";

/**
 * How wide the map has to be for the point panel and a grid beside it. On a narrower one the competitors panel
 * stands aside while the point panel is open.
 */
const roomForPointPanel = pointPanelWidth + 320;

/** Ticks the last of the first steps. */
function useHeatmapViewedFlag(isViewed: boolean): void {
  useEffect(() => {
    if (!isViewed) return;
    readFlag("onboarding_heatmap_viewed")
      .then((isSet) => (isSet ? undefined : setFlag("onboarding_heatmap_viewed")))
      .catch(ignoreFailure);
  }, [isViewed]);
}

function Subtitle({ project, scannedAt }: { project: Project; scannedAt?: string }) {
  return (
    <>
      <BusinessLine project={project} />
      {scannedAt && <span className="block truncate text-xs text-gray-500">Scanned {scannedAt}</span>}
    </>
  );
}

function AverageRank({ value }: { value: number }) {
  return (
    <div className="flex h-[42px] items-center gap-3 rounded-xl border border-dark-700 bg-dark-900 px-4">
      <span className="text-xs font-semibold uppercase tracking-wider text-gray-400">Avg Rank</span>
      <span className="whitespace-nowrap font-mono text-xl font-bold" style={{ color: mapRankColor(value) }}>
        {formatMapRank(value)}
      </span>
    </div>
  );
}

function NoHeatmap({ isScanning }: { isScanning: boolean }) {
  const message = isScanning
    ? "Scanning in progress — heatmap will appear as results come in..."
    : "Run a scan from the project page to generate a heatmap for this business location";
  return (
    <Centered>
      <StatusIllustration state={isScanning ? "loading" : "empty"} size="lg" message={message} />
    </Centered>
  );
}

function ScanPage({ project, reloadProject }: ProjectPageProps) {
  const navigate = useNavigate();
  const settings = useSettings();
  const route = useScanRoute(project.id);
  const { shownScan, viewedScan, viewsRunningScan } = route;
  const isQueued = useScanContext().queuedScansForProject(project.id).length > 0;
  // Until its scan has begun, the live address waits for the competitors that it will collect.
  const isCollecting =
    route.viewsScanInFlight || (!viewedScan && route.isLiveAddress && (route.isScanning || isQueued));
  // Until the project's scans have come, the live address cannot tell whether one of them runs.
  const awaitsScans = !viewedScan && route.isLiveAddress && !route.scansKnown;
  const { results, isStored, ...resultsLoad } = useShownResults(route);
  const competitors = useCompetitors(project.id, route);
  const shownCompetitor = competitors.data?.competitors.find(({ key }) => key === competitors.selectedKey);
  useHeatmapViewedFlag(results.length > 0);

  const map = useRef<ScanMapHandle>(null);
  const [pointPanelCrowds, setPointPanelCrowds] = useState(false);
  const onPointPanel = useCallback(
    (isOpen: boolean) =>
      setPointPanelCrowds(isOpen && (map.current?.element.clientWidth ?? 0) < roomForPointPanel),
    [],
  );
  const exportSubject =
    shownScan && results.length > 0 && (isStored || viewsRunningScan)
      ? { scanId: shownScan.id, resultCount: results.length, variant: shownCompetitor?.name ?? null }
      : null;
  const { exporting, isBusy, armExport, handleExportImage } = useScanImageExport(
    project.id,
    map,
    exportSubject,
  );
  useScanEnds(project.id, route, { enabled: settings?.auto_export_image === true, isBusy, armExport });

  if (route.isMissing) {
    return (
      <Centered>
        {route.scansFailed ? (
          <LoadError
            title="Couldn't load this project's scans"
            message="Something went wrong fetching this project's scans."
            onRetry={route.reloadScans}
          />
        ) : (
          <StatusIllustration state="loading" size="lg" message="Loading scan..." />
        )}
      </Centered>
    );
  }

  // While the map is photographed, it keeps showing what the file will be named after.
  const selectCompetitor = (key: string | null) => !exporting && competitors.select(key);
  const openScan = (scanId: string) => !exporting && void navigate(scanPath(project.id, scanId));
  const time = shownScan && !viewsRunningScan ? scanTime(shownScan) : 0;
  const scannedAt = time > 0 ? formatDateTime(new Date(time)) : undefined;
  const average = averageRank(results.map((result) => ({ result, rank: result.rank })));

  return (
    <>
      <PageHeader
        back={{ to: projectPath(project.id), label: project.name }}
        title={viewedScan?.keyword || project.name}
        subtitle={<Subtitle project={project} scannedAt={scannedAt} />}
        actions={
          <>
            {average !== null && <AverageRank value={average} />}
            {shownScan && (
              <ExportImageButton
                exporting={exporting}
                onExport={exportSubject ? handleExportImage : undefined}
              />
            )}
            <EditProjectButton project={project} onSaved={reloadProject} />
          </>
        }
      />
      <div className="flex min-h-0 flex-1">
        <ScanSidePanel
          projectId={project.id}
          isScanning={route.isScanning}
          viewsRunningScan={viewsRunningScan}
          givesWay={pointPanelCrowds}
          onReclaim={() => setPointPanelCrowds(false)}
        >
          <TopCompetitorsPanel
            data={competitors.data}
            selectedKey={competitors.selectedKey}
            onSelect={selectCompetitor}
            isScanning={isCollecting}
            hasScan={viewedScan !== undefined || awaitsScans}
            isLoading={competitors.loading || awaitsScans}
            hasError={competitors.failed}
          />
        </ScanSidePanel>

        <div className="relative isolate flex min-w-0 flex-1 flex-col bg-dark-950 px-5 pb-4 pt-2">
          <div className="pointer-events-none absolute inset-0 -z-10 bg-grid-pattern bg-grid opacity-5" />
          {shownScan && (
            <ScanToolbar
              scans={route.scans}
              shownScan={shownScan}
              pointCount={results.length}
              onOpenScan={openScan}
            />
          )}
          <div className="flex min-h-0 flex-1 pt-2">
            {resultsLoad.failed ? (
              <Centered>
                <LoadError
                  title="Couldn't load this scan"
                  message="Something went wrong fetching this scan's results."
                  onRetry={resultsLoad.retry}
                />
              </Centered>
            ) : results.length > 0 || resultsLoad.loading ? (
              settings !== undefined && (
                <ScanMap
                  ref={map}
                  centerLat={project.latitude}
                  centerLng={project.longitude}
                  results={results}
                  liveReachMeters={isStored ? undefined : gridReachMeters(project)}
                  gridSpacing={shownScan?.grid_spacing_meters ?? project.grid_spacing_meters}
                  mapTheme={settings?.map_theme}
                  mapLogoMode={settings?.map_logo_mode}
                  customLogoSrc={settings?.white_label_logo}
                  businessName={project.business_name}
                  keyword={viewedScan?.keyword}
                  scanDate={scannedAt}
                  competitors={isStored ? competitors.data?.competitors : undefined}
                  selectedCompetitorKey={competitors.selectedKey}
                  onSelectCompetitor={selectCompetitor}
                  onPointPanel={onPointPanel}
                />
              )
            ) : (
              <NoHeatmap isScanning={(route.isScanning || isCollecting) && !isStored} />
            )}
          </div>
        </div>
      </div>
    </>
  );
}

/** One scan's heat map and competitors, growing point by point while the scan runs. */
export function ScanDetail() {
  return <ProjectGate page={ScanPage} backLabel="Back to Dashboard" />;
}
