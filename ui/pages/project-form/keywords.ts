export const keywordSeparator = /[,\n\r\t]+/;

export function splitKeywords(text: string): string[] {
  return text
    .split(keywordSeparator)
    .map((piece) => piece.trim().replace(/\s+/g, " "))
    .filter(Boolean);
}

/** Appends the keywords that the list does not have yet in any letter case. */
export function mergeKeywords(keywords: string[], added: string[]): string[] {
  const merged = [...keywords];
  for (const keyword of added) {
    if (!merged.some((known) => known.toLowerCase() === keyword.toLowerCase())) merged.push(keyword);
  }
  return merged;
}
