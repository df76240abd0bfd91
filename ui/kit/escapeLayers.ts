import { useEffect, type RefObject } from "react";
import { useLatest } from "../state";

const layers: RefObject<() => void>[] = [];

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== "Escape" || event.defaultPrevented || event.isComposing) return;
  event.preventDefault();
  layers.at(-1)?.current();
}

/** Runs the action on Escape, but only while this is the layer that was opened last. */
export function useEscapeLayer(onEscape: () => void, enabled = true): void {
  const layer = useLatest(onEscape);
  useEffect(() => {
    if (!enabled) return;
    if (layers.push(layer) === 1) document.addEventListener("keydown", onKeyDown);
    return () => {
      layers.splice(layers.indexOf(layer), 1);
      if (layers.length === 0) document.removeEventListener("keydown", onKeyDown);
    };
  }, [enabled, layer]);
}
