/** What to tell the user of a failure: the back end's text, an error's message, or else the fallback. */
export function errorText(error: unknown, fallback: string): string {
  if (typeof error === "string") return error || fallback;
  return thrownMessage(error, fallback);
}

/** The message of a thrown `Error`. A refusal of the back end, which is a plain text, gives the fallback. */
export function thrownMessage(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

/** The rejection handler of a call whose failure leaves nothing to do. */
export function ignoreFailure(): void {}

/** Why the back end refused, for a second line under a fixed text. */
export function refusalReason(error: unknown): string | undefined {
  return typeof error === "string" ? error : undefined;
}
