import { useState } from "react";
import { labelClass, linkClass, Select, SpacingInput } from "../../kit";
import { GridShapeCards, ScanPresetCards } from "../../map/GridChoices";
import { gridLabel, gridLabelWithCount, gridSizes } from "../../map/gridShapes";
import { presetFor } from "../../map/scanPresets";
import { formatSpacing, spacingInputSpec } from "../../state";
import type { GridChoice } from "./projectValues";

interface GridFieldsProps {
  grid: GridChoice;
  onChange(change: Partial<GridChoice>): void;
}

export function GridFields({ grid, onChange }: GridFieldsProps) {
  const { grid_size: size, grid_spacing_meters: spacing, grid_shape: shape } = grid;
  const preset = presetFor(size, spacing);
  // Until the user decides, the advanced settings are open for a grid that no preset describes.
  const [chosenAdvanced, setAdvanced] = useState<boolean>();
  const showsAdvanced = chosenAdvanced ?? !preset;

  function resize(grid_size: number, grid_spacing_meters: number, advanced: boolean) {
    setAdvanced(advanced);
    onChange({ grid_size, grid_spacing_meters });
  }

  return (
    <>
      <div className="space-y-2">
        <p className={labelClass}>Grid Shape</p>
        <GridShapeCards
          label="Grid Shape"
          value={shape}
          onChange={(grid_shape) => onChange({ grid_shape })}
        />
      </div>

      <div className="space-y-2">
        <p className={labelClass}>Scan Preset</p>
        <ScanPresetCards
          label="Scan Preset"
          shape={shape}
          value={showsAdvanced ? undefined : preset}
          onChange={(chosen) => resize(chosen.gridSize, chosen.spacingMeters, false)}
        />
        <div className="flex items-start justify-between gap-6">
          <p className="text-xs leading-5 text-gray-400">
            Use Standard for consistent reporting. Changing spacing alters sampled locations and will change
            results.
          </p>
          <button
            type="button"
            aria-expanded={showsAdvanced}
            className={`${linkClass} shrink-0`}
            onClick={() => setAdvanced(!showsAdvanced)}
          >
            {showsAdvanced ? "Hide Advanced Settings" : "Show Advanced Settings"}
          </button>
        </div>
      </div>

      {showsAdvanced && (
        <div className="grid grid-cols-2 gap-4">
          <Select
            label="Grid Size"
            options={gridSizes.map((value) => ({ value, label: gridLabelWithCount(value, shape) }))}
            value={size}
            onChange={(chosen) => resize(chosen, spacing, true)}
          />
          <SpacingInput
            id="project-grid-spacing"
            label={`Grid Spacing (${spacingInputSpec().label})`}
            meters={spacing}
            onChange={(meters) => resize(size, meters, true)}
          />
        </div>
      )}

      <p className="text-sm text-gray-400">
        Current scan spec:{" "}
        <span className="font-mono font-medium text-white">
          {gridLabel(size, shape)} • {formatSpacing(spacing)}
        </span>
      </p>
    </>
  );
}
