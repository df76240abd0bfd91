import { invoke } from "./bridge";

/** Opens an address with the system's default application. */
export function openUrl(url: string): void {
  invoke("plugin:opener|open_url", { url }).catch((error) =>
    console.error("Failed to open the link:", error),
  );
}

/** What the user has seen of the first steps. Unlike local storage, these outlive the web view's profile. */
export type StoreFlag = "onboarding_dismissed" | "onboarding_heatmap_viewed" | "onboarding_celebrated";

function loadStore(): Promise<number> {
  return invoke("plugin:store|load", { path: "store.bin" });
}

export async function readFlag(key: StoreFlag): Promise<boolean> {
  return (await invoke("plugin:store|get", { rid: await loadStore(), key })) === true;
}

export async function setFlag(key: StoreFlag): Promise<void> {
  const rid = await loadStore();
  await invoke("plugin:store|set", { rid, key, value: true });
  await invoke("plugin:store|save", { rid });
}
