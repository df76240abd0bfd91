import { useEffect } from "react";
import { createStore, useStore } from "./store";

const holders = createStore(0);

/** Declares that leaving the page now would lose the user's input, which holds back automatic navigation. */
export function useUnsavedWork(unsaved: boolean): void {
  useEffect(() => {
    if (!unsaved) return;
    holders.set(holders.get() + 1);
    return () => holders.set(holders.get() - 1);
  }, [unsaved]);
}

export function useHasUnsavedWork(): boolean {
  return useStore(holders) > 0;
}
