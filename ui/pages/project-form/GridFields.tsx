import { useState } from "react";
import type { GridShape } from "../../api";
import { ChoiceCards, labelClass, linkClass, Select, SpacingInput } from "../../kit";
import {
  gridLabel,
  gridLabelWithCount,
  gridPointCount,
  gridShapeLabels,
  gridSizes,
} from "../../map/gridShapes";
import { presetFor, scanPresets } from "../../map/scanPresets";
import { formatSpacing, spacingInputSpec } from "../../state";
import type { GridChoice } from "./projectValues";

const sevenDots = "M12 12h0M7.5 12h0M16.5 12h0M9.75 8.1h0M14.25 8.1h0M9.75 15.9h0M14.25 15.9h0";

const shapes: Record<GridShape, { description: string; outline: string; dots?: string }> = {
  square: { description: "Classic NxN grid", outline: "M3 3h18v18H3zM9 3v18M15 3v18M3 9h18M3 15h18" },
  hexagon: {
    description: "Honeycomb coverage",
    outline: "M1.5 12 6.75 3h10.5l5.25 9-5.25 9H6.75z",
    dots: sevenDots,
  },
  circle: {
    description: "Round coverage area",
    outline: "M2 12a10 10 0 0 0 20 0 10 10 0 0 0-20 0",
    dots: sevenDots,
  },
};

const gridShapeOptions = (Object.keys(shapes) as GridShape[]).map((shape) => ({
  value: shape,
  label: gridShapeLabels[shape],
  description: shapes[shape].description,
  icon: (
    <svg
      aria-hidden
      viewBox="0 0 24 24"
      className="h-5 w-5 fill-none stroke-current"
      strokeLinecap="round"
      strokeLinejoin="round"
    >
      <path d={shapes[shape].outline} strokeWidth={1.5} />
      <path d={shapes[shape].dots} strokeWidth={2.5} />
    </svg>
  ),
}));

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
        <ChoiceCards
          label="Grid Shape"
          options={gridShapeOptions}
          value={shape}
          onChange={(grid_shape) => onChange({ grid_shape })}
        />
      </div>

      <div className="space-y-2">
        <p className={labelClass}>Scan Preset</p>
        <ChoiceCards
          label="Scan Preset"
          options={scanPresets.map(({ key, label, description, gridSize, spacingMeters }) => ({
            value: key,
            label,
            description,
            detail: `${gridLabel(gridSize, shape)} • ${formatSpacing(spacingMeters)} • ${gridPointCount(gridSize, shape)} points`,
          }))}
          value={showsAdvanced ? null : preset?.key}
          onChange={(key) => {
            const chosen = scanPresets.find((candidate) => candidate.key === key);
            if (chosen) resize(chosen.gridSize, chosen.spacingMeters, false);
          }}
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
