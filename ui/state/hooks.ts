import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { listen, type Events } from "../api";

/** Lets a long-lived callback read the newest value without being registered anew. */
export function useLatest<Value>(value: Value): RefObject<Value> {
  const latest = useRef(value);
  useLayoutEffect(() => {
    latest.current = value;
  });
  return latest;
}

/** Listens to a back-end event while the component is shown. `owner` tags the log line of a failed registration. */
export function useEvent<Name extends keyof Events>(
  event: Name,
  handler: (payload: Events[Name]) => void,
  owner?: string,
): void {
  const latest = useLatest(handler);
  useEffect(() => listen(event, (payload) => latest.current(payload), owner), [event, latest, owner]);
}

export function useWindowFocus(action: () => void): void {
  const latest = useLatest(action);
  useEffect(() => {
    const run = () => latest.current();
    window.addEventListener("focus", run);
    return () => window.removeEventListener("focus", run);
  }, [latest]);
}

/** Repeats an action. A period of null stops the timer, and it starts afresh with the next period. */
export function useInterval(action: () => void, periodMs: number | null): void {
  const latest = useLatest(action);
  useEffect(() => {
    if (periodMs === null) return;
    const timer = setInterval(() => latest.current(), periodMs);
    return () => clearInterval(timer);
  }, [latest, periodMs]);
}
