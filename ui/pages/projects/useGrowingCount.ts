import { useEffect, useState } from "react";

/** Leaves room for a frame between two steps, which styles and lays out what the step before added. */
const stepPauseMs = 16;

/**
 * How many of a long list to draw: a first screenful at once, and then a step more in each later task, so that no
 * single task of the page's thread has to build and style the whole list.
 */
export function useGrowingCount(total: number, step: number): number {
  const [count, setCount] = useState(step);
  useEffect(() => {
    if (count >= total) return;
    const timer = setTimeout(() => setCount((drawn) => drawn + step), stepPauseMs);
    return () => clearTimeout(timer);
  }, [count, total, step]);
  return Math.min(count, total);
}
