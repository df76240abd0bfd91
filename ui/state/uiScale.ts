import { ignoreFailure, invoke } from "../api";
import { readStoredText, writeStored } from "./storage";
import { createStore } from "./store";

export const uiScaleSteps = [0.8, 0.9, 1, 1.1, 1.25];

const storageKey = "korvalune.uiScale";
const stored = Number(readStoredText(storageKey));
const store = createStore(uiScaleSteps.includes(stored) ? stored : 1);

function zoomWebView(value: number): void {
  invoke("plugin:webview|set_webview_zoom", { value }).catch(ignoreFailure);
}

/** The zoom of the whole web view, kept between runs. */
export const UiScaleStore = {
  get: store.get,
  subscribe: store.subscribe,

  set(scale: number): void {
    writeStored(storageKey, String(scale));
    zoomWebView(scale);
    store.set(scale);
  },

  step(direction: 1 | -1): void {
    UiScaleStore.set(uiScaleSteps[uiScaleSteps.indexOf(store.get()) + direction] ?? store.get());
  },

  /** Brings a web view that has just started to the remembered scale. */
  restore(): void {
    if (store.get() !== 1) zoomWebView(store.get());
  },
};
