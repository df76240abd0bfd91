import { useMemo, useState } from "react";
import { invoke } from "../../api";
import { useLoader, useScanContext, useScanResultsLoader } from "../../state";
import type { ScanRoute } from "./useScanRoute";

function storedScanId({ viewsRunningScan, shownScan }: ScanRoute): string | undefined {
  return viewsRunningScan ? undefined : shownScan?.id;
}

/**
 * The viewed scan's results, and never another's. A scan that has just ended keeps its live results on screen
 * until the stored ones have arrived.
 */
export function useShownResults(route: ScanRoute) {
  const { getLiveResults } = useScanContext();
  const { results, loadedScanId, loading, error, refetch } = useScanResultsLoader(storedScanId(route));
  const isStored = loadedScanId !== null && loadedScanId === storedScanId(route);
  const failed = error !== null && !loading && !isStored;
  const liveResults = route.viewedScan && !failed ? getLiveResults(route.viewedScan.id) : [];
  return { results: isStored ? results : liveResults, isStored, loading, failed, retry: refetch };
}

/**
 * The stored scan's competitors, and which of them the map shows: none while the scan is under way. On the live
 * address, those of the scan that it followed, once that has ended.
 */
export function useCompetitors(projectId: string, route: ScanRoute) {
  const scanId = route.viewsScanInFlight ? undefined : route.viewedScan?.id;
  const load = useMemo(() => {
    if (!scanId) return null;
    return () =>
      invoke("get_scan_competitors", { projectId, scanId }).catch((error) => {
        console.error("Failed to load competitor data:", error);
        throw error;
      });
  }, [projectId, scanId]);
  const { data, loading, error } = useLoader(load, null, "Competitor data unavailable");

  const [selection, setSelection] = useState<{ scanId?: string; key: string | null }>({ key: null });
  if (selection.scanId !== scanId) setSelection({ scanId, key: null });

  return {
    data: data?.scan_id === scanId ? data : null,
    loading,
    failed: error !== null && !loading,
    selectedKey: selection.key,
    select: (key: string | null) => setSelection({ scanId, key }),
  };
}
