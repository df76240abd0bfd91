import clsx from "clsx";
import { linkClass, SpacingInput } from "../../../kit";
import { GridShapeCards, ScanPresetCards } from "../../../map/GridChoices";
import { gridLabelWithCount, gridSizes } from "../../../map/gridShapes";
import { presetFor } from "../../../map/scanPresets";
import { spacingInputSpec } from "../../../state";
import { SelectRow, SettingRow, SettingsSection } from "../SettingRow";
import type { SettingsDraft } from "../useSettingsDraft";
import { PaceRows } from "./PaceRows";

interface ScanParametersSectionProps {
  draft: SettingsDraft;
  advanced: boolean;
  onAdvanced(shown: boolean): void;
}

export function ScanParametersSection({ draft, advanced, onAdvanced }: ScanParametersSectionProps) {
  const { settings, edit } = draft;
  const { default_grid_shape: shape, default_grid_size: size, default_grid_spacing: spacing } = settings;

  return (
    <SettingsSection title="Scan Parameters">
      <SettingRow label="Default Grid Shape" variant="stacked">
        <GridShapeCards
          label="Default Grid Shape"
          value={shape}
          onChange={(default_grid_shape) => edit({ default_grid_shape })}
        />
      </SettingRow>
      <SettingRow label="Default Scan Preset" variant="stacked">
        <ScanPresetCards
          label="Default Scan Preset"
          shape={shape}
          value={advanced ? undefined : presetFor(size, spacing)}
          onChange={(preset) => {
            edit({ default_grid_size: preset.gridSize, default_grid_spacing: preset.spacingMeters });
            onAdvanced(false);
          }}
        />
        <button
          type="button"
          aria-expanded={advanced}
          className={clsx(linkClass, "self-start")}
          onClick={() => onAdvanced(!advanced)}
        >
          {advanced ? "Hide Advanced Scan Settings" : "Show Advanced Scan Settings"}
        </button>
      </SettingRow>
      {advanced && (
        <>
          <SelectRow
            label="Default Grid Size"
            options={gridSizes.map((value) => ({ value, label: gridLabelWithCount(value, shape) }))}
            value={size}
            onChange={(default_grid_size) => edit({ default_grid_size })}
          />
          <SettingRow label="Grid Spacing" note={`(${spacingInputSpec().label})`} controlId="default-spacing">
            <SpacingInput
              id="default-spacing"
              meters={spacing}
              onChange={(default_grid_spacing) => edit({ default_grid_spacing })}
            />
          </SettingRow>
        </>
      )}
      <PaceRows draft={draft} />
    </SettingsSection>
  );
}
