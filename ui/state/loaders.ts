import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { invoke, thrownMessage, type Project, type Scan, type ScanResult } from "../api";
import { useOpeningLoad, type OpeningLoad } from "./openingLoads";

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
 *
 * With `openingKey`, the first load runs while the page is being opened, which waits for it a short while
 * (`useOpeningLoad`), and the page is first drawn with its answer when that came in time.
 */
export function useLoader<Data>(load: Load<Data>, initial: Data, failureText: string, openingKey?: string) {
  const [empty] = useState(initial);
  const opening = useOpeningLoad(openingKey, load);
  const [opened] = useState<{ first?: OpeningLoad<Data> }>(() => ({ first: opening && { ...opening } }));
  const [state, setState] = useState<LoaderState<Data>>(() => {
    const outcome = opened.first?.outcome;
    if (!outcome) return { data: empty, error: null, settled: null };
    if ("data" in outcome) return { data: outcome.data, error: null, settled: load };
    return { data: empty, error: thrownMessage(outcome.failure, failureText), settled: load };
  });
  const newest = useRef(0);

  const follow = useCallback(
    async (answer: Promise<Data>): Promise<Data> => {
      const request = ++newest.current;
      try {
        const data = await answer;
        if (request !== newest.current) return empty;
        setState({ data, error: null, settled: load });
        return data;
      } catch (failure) {
        const error = thrownMessage(failure, failureText);
        if (request === newest.current) setState((held) => ({ ...held, error, settled: load }));
        return empty;
      }
    },
    [load, empty, failureText],
  );

  const refetch = useCallback(async (): Promise<Data> => {
    setState((held) => (load ? { ...held, settled: null } : { data: empty, error: null, settled: null }));
    if (load) return follow(load());
    newest.current += 1;
    return empty;
  }, [load, empty, follow]);

  useEffect(() => {
    // The opening load is the first one, whether it has ended or is still under way.
    const { first } = opened;
    opened.first = undefined;
    if (!first) void refetch();
    else if (!first.outcome) void follow(first.answer);
  }, [opened, refetch, follow]);

  return {
    data: load ? state.data : empty,
    loading: load !== null && state.settled !== load,
    error: state.error,
    refetch,
  };
}

/**
 * `next`, in which each record that reads as the one of the same key in `previous` is that same object, so that
 * what draws it can tell that it has not changed.
 */
export function keepUnchanged<Item>(
  previous: Iterable<Item>,
  next: Item[],
  keyOf: (item: Item) => string,
): Item[] {
  const held = new Map<string, Item>();
  for (const item of previous) held.set(keyOf(item), item);
  return next.map((item) => {
    const before = held.get(keyOf(item));
    return before !== undefined && JSON.stringify(before) === JSON.stringify(item) ? before : item;
  });
}

const noProjects: Project[] = [];

/**
 * Once the list has been loaded, a refetch runs in the background, without `loading`. A refetch gives a new list,
 * whose projects that have not changed are those of the list before.
 */
export function useProjectsLoader() {
  const [held] = useState({ projects: noProjects });
  const load = useCallback(
    async () => (held.projects = keepUnchanged(held.projects, await invoke("get_projects"), ({ id }) => id)),
    [held],
  );
  const { data, loading, ...rest } = useLoader(load, noProjects, "Failed to fetch projects");
  return { projects: data, loading: loading && data === noProjects, ...rest };
}

export function useProjectLoader(id: string | null | undefined) {
  const load = useMemo(() => (id ? () => invoke("get_project", { id }) : null), [id]);
  const { data, ...rest } = useLoader(
    load,
    null,
    "Failed to fetch project",
    id ? `get_project ${id}` : undefined,
  );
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
