/** Stands for a value that is missing or unreadable. */
export const missingValue = "—";

export function pluralCount(count: number, one: string, many: string): string {
  return `${count} ${count === 1 ? one : many}`;
}

export function formatMoney(dollars: number | null | undefined): string {
  return dollars == null ? missingValue : `$${dollars.toFixed(2)}`;
}

/** A whole number with thousands separators. */
export function formatCount(count: number): string {
  return Math.round(count).toLocaleString("en-US");
}
