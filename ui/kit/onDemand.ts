import { lazy, type ComponentType } from "react";

/** A component whose code is loaded when it is first shown. It needs a `Suspense` above it. */
export function onDemand<Props>(load: () => Promise<ComponentType<Props>>) {
  return lazy(async () => ({ default: await load() }));
}
