import { use, useLayoutEffect, useRef } from "react";

/** How long a page that is being opened waits for its first answers before it shows their loading states. */
const openingWaitMs = 200;
/** A load that no page has taken up within this time is left unused. */
const freshForMs = 2_000;

export interface OpeningLoad<Data> {
  /** The page's first load, under way or ended. */
  answer: Promise<Data>;
  /** How it ended, once it has. */
  outcome?: { data: Data } | { failure: unknown };
  /** Settles when the load has ended or the wait is over. */
  waited: Promise<void>;
  startedAt: number;
}

const openingLoads = new Map<string, OpeningLoad<unknown>>();

/** A promise that React reads as fulfilled at once, as it reads one that it has already seen settle. */
function fulfilled(promise: Promise<void>): Promise<void> {
  return Object.assign(promise, { status: "fulfilled", value: undefined });
}

const nothingToWaitFor = fulfilled(Promise.resolve());

function startOpeningLoad<Data>(load: () => Promise<Data>): OpeningLoad<Data> {
  const opening: OpeningLoad<Data> = { answer: load(), waited: Promise.resolve(), startedAt: Date.now() };
  const ended = opening.answer.then(
    (data) => void (opening.outcome = { data }),
    (failure: unknown) => void (opening.outcome = { failure }),
  );
  const waitOver = new Promise<void>((resolve) => setTimeout(resolve, openingWaitMs));
  opening.waited = Promise.race([ended, waitOver]).then(() => void fulfilled(opening.waited));
  return opening;
}

function openingLoad<Data>(key: string, load: () => Promise<Data>): OpeningLoad<Data> {
  const held = openingLoads.get(key) as OpeningLoad<Data> | undefined;
  if (held && Date.now() - held.startedAt <= freshForMs) return held;
  const opening = startOpeningLoad(load);
  openingLoads.set(key, opening);
  return opening;
}

/**
 * Starts a page's opening load before the page asks for it, while what the page is drawn from is still loading,
 * so that the two run side by side rather than one after the other. The page takes it up with `useOpeningLoad`
 * under the same key; one that no page takes up is left unused. It never holds the caller back.
 */
export function useOpeningLoadAhead<Data>(key: string | undefined, load: (() => Promise<Data>) | null): void {
  const started = useRef<string | undefined>(undefined);
  if (!key || !load || started.current === key) return;
  started.current = key;
  openingLoad(key, load);
}

/**
 * Starts the first load of a page that is being opened, and holds the page back until it has ended, for a short
 * while at most. Since a navigation is a transition, the page that is being left stays on screen meanwhile, and a
 * quick answer is drawn in the new page's first frame rather than after a frame of loading states. Once the page is
 * shown it gives nothing: every later load is the page's own. `key` names the load among those of all pages.
 */
export function useOpeningLoad<Data>(
  key: string | undefined,
  load: (() => Promise<Data>) | null,
): OpeningLoad<Data> | undefined {
  // Set as the page is first committed, before any later render of it could ask again.
  const shown = useRef(false);
  useLayoutEffect(() => {
    shown.current = true;
    if (key) openingLoads.delete(key);
  }, [key]);
  const opening = shown.current || !key || !load ? undefined : openingLoad(key, load);
  // Called on every render alike, which React asks of `use`.
  use(opening?.waited ?? nothingToWaitFor);
  return opening;
}
