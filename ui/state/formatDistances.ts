import { displayPrefs } from "./displayPrefs";
import { missingValue } from "./formatText";

const metersPerMile = 1609.344;
const metersPerFoot = 0.3048;

const isImperial = () => displayPrefs().distance === "imperial";
const nearest = (value: number, step: number) => Math.round(value / step) * step;
const trimmed = (value: number, decimals: number) => String(Number(value.toFixed(decimals)));

/** A grid spacing or another short distance. */
export function formatSpacing(meters: number | null | undefined): string {
  if (meters == null || !Number.isFinite(meters)) return missingValue;
  if (!isImperial()) return `${trimmed(meters, 0)}m`;
  const miles = meters / metersPerMile;
  return miles < 0.1 ? `${nearest(meters / metersPerFoot, 10)} ft` : `${trimmed(miles, 2)} mi`;
}

/** The width or height of a whole grid. */
export function formatExtent(meters: number): string {
  if (!isImperial()) return meters >= 1000 ? `${(meters / 1000).toFixed(1)} km` : `${nearest(meters, 10)} m`;
  const miles = meters / metersPerMile;
  if (miles >= 0.5) return `${miles.toFixed(1)} mi`;
  return `${nearest(meters / metersPerFoot, 100).toLocaleString("en-US")} ft`;
}

export function spacingInputSpec() {
  return isImperial()
    ? { label: "miles", step: 0.05, min: 0.07, max: 3.1 }
    : { label: "meters", step: 50, min: 100, max: 5000 };
}

export function metersToInput(meters: number): string {
  if (!Number.isFinite(meters)) return "";
  return isImperial() ? trimmed(meters / metersPerMile, 2) : trimmed(meters, 0);
}

/** The metres that a typed spacing means, or null when the text is no positive number. */
export function inputToMeters(text: string): number | null {
  const value = Number.parseFloat(text);
  if (!Number.isFinite(value) || value <= 0) return null;
  return isImperial() ? Math.round(value * metersPerMile) : value;
}
