import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { invoke, thrownMessage, type Project, type Scan, type ScanResult } from "../api";

type Load<Data> = (() => Promise<Data>) | null;

interface LoaderState<Data> {
  data: Data;
  error: string | null;
  /** The load that has ended last; null while one runs. */
  settled: Load<Data>;
}

/**
 * Runs `load` at first and whenever it changes, so it must be memoised; null loads nothing and gives `initial`. Only
 * the newest answer is applied, and a failure keeps the previous data. `refetch` also resolves to the data, or to
 * `initial` when it failed or was overtaken.
 */
export function useLoader<Data>(load: Load<Data>, initial: Data, failureText: string) {
  const [empty] = useState(initial);
  const [state, setState] = useState<LoaderState<Data>>({ data: empty, error: null, settled: null });
  const newest = useRef(0);

  const refetch = useCallback(async (): Promise<Data> => {
    const request = ++newest.current;
    setState((held) => (load ? { ...held, settled: null } : { data: empty, error: null, settled: null }));
    if (!load) return empty;
    try {
      const data = await load();
      if (request !== newest.current) return empty;
      setState({ data, error: null, settled: load });
      return data;
    } catch (failure) {
      const error = thrownMessage(failure, failureText);
      if (request === newest.current) setState((held) => ({ ...held, error, settled: load }));
      return empty;
    }
  }, [load, empty, failureText]);

  useEffect(() => void refetch(), [refetch]);

  return {
    data: load ? state.data : empty,
    loading: load !== null && state.settled !== load,
    error: state.error,
    refetch,
  };
}

const loadProjects = () => invoke("get_projects");
const noProjects: Project[] = [];

/** Once the list has been loaded, a refetch runs in the background, without `loading`. */
export function useProjectsLoader() {
  const { data, loading, ...rest } = useLoader(loadProjects, noProjects, "Failed to fetch projects");
  return { projects: data, loading: loading && data === noProjects, ...rest };
}

export function useProjectLoader(id: string | null | undefined) {
  const load = useMemo(() => (id ? () => invoke("get_project", { id }) : null), [id]);
  const { data, ...rest } = useLoader(load, null, "Failed to fetch project");
  return { project: data, ...rest };
}

export function useProjectScansLoader(projectId: string | null | undefined) {
  const load = useMemo(
    () => (projectId ? () => invoke("get_project_scans", { projectId }) : null),
    [projectId],
  );
  const { data, ...rest } = useLoader<Scan[]>(load, [], "Failed to fetch scans");
  return { scans: data, ...rest };
}

/** `loadedScanId` tells which scan the results belong to: they outlast a change of the argument and a failure. */
export function useScanResultsLoader(scanId: string | null | undefined) {
  const load = useMemo(
    () =>
      scanId
        ? async () => ({ results: await invoke("get_scan_results", { scanId }), loadedScanId: scanId })
        : null,
    [scanId],
  );
  const { data, ...rest } = useLoader<{ results: ScanResult[]; loadedScanId: string | null }>(
    load,
    { results: [], loadedScanId: null },
    "Failed to fetch results",
  );
  return { ...data, ...rest };
}
