export const tokenMask = "•".repeat(20);

/** Hides the token in a text. It is also known by its form, as a text can arrive before the status that names it. */
export function maskToken(text: string, token: string | null): string {
  return (token ? text.replaceAll(token, tokenMask) : text).replace(/\b[0-9a-f]{64}\b/g, tokenMask);
}
