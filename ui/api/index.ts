export { invoke, listen, siteUrl, tilesUrl } from "./bridge";
export type { Commands, Events } from "./commands";
export { errorText, ignoreFailure, refusalReason, thrownMessage } from "./errors";
export { logUiMemory } from "./memory";
export type * from "./records";
export { openUrl, readFlag, setFlag, type StoreFlag } from "./shell";
