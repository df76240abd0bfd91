export interface ScanPreset {
  key: "local" | "standard" | "wide";
  label: string;
  description: string;
  gridSize: number;
  spacingMeters: number;
}

export const standardPreset: ScanPreset = {
  key: "standard",
  label: "Standard",
  description: "Balanced city coverage",
  gridSize: 7,
  spacingMeters: 1000,
};

export const scanPresets: ScanPreset[] = [
  { key: "local", label: "Local", description: "Neighborhood visibility", gridSize: 5, spacingMeters: 500 },
  standardPreset,
  { key: "wide", label: "Wide", description: "Broad market coverage", gridSize: 9, spacingMeters: 1600 },
];

export function presetFor(gridSize: number, spacingMeters: number): ScanPreset | undefined {
  return scanPresets.find((preset) => preset.gridSize === gridSize && preset.spacingMeters === spacingMeters);
}
