import type { Commands, Events } from "./commands";

/** The one transport to the back end, which the shell puts into the page before any script runs. */
export interface Bridge {
  invoke(name: string, args: object): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
  urls: { tiles: string; site: string | null };
}

declare global {
  interface Window {
    __bridge: Bridge;
  }
}

/** Runs a command. A refusal rejects with the back end's text: a plain string, not an `Error`. */
export async function invoke<Name extends keyof Commands>(
  name: Name,
  ...[args]: Parameters<Commands[Name]>
): Promise<ReturnType<Commands[Name]>> {
  return (await window.__bridge.invoke(name, args ?? {})) as ReturnType<Commands[Name]>;
}

/**
 * Hands each payload of an event to the handler until the returned function is called. A registration that fails is
 * logged under its owner's tag, if one is given, and the owner goes on without the event.
 */
export function listen<Name extends keyof Events>(
  event: Name,
  handler: (payload: Events[Name]) => void,
  owner?: string,
): () => void {
  try {
    return window.__bridge.listen(event, (payload) => handler(payload as Events[Name]));
  } catch (error) {
    if (owner) console.error(`${owner} listen error:`, error);
    return () => {};
  }
}

/** The address of the basemap archive. */
export function tilesUrl(): string {
  return window.__bridge.urls.tiles;
}

/** A page of the product's website, or null when this build has none; its link is then left out. */
export function siteUrl(path = "/"): string | null {
  const { site } = window.__bridge.urls;
  return site ? site + path : null;
}
