import { Input } from "../../../kit";
import { SettingRow, SettingsSection, ToggleRow } from "../SettingRow";
import type { SettingsDraft } from "../useSettingsDraft";

export function ScanResultsSection({ draft }: { draft: SettingsDraft }) {
  const { settings, edit, invalid } = draft;
  return (
    <SettingsSection title="Scan Results">
      <ToggleRow
        label="Ignore Sponsored Listings"
        name="Ignore sponsored listings"
        hint="Exclude paid Google Ads from ranking so your heatmap reflects organic positions only"
        value={settings.ignore_sponsored}
        onChange={(ignore_sponsored) => edit({ ignore_sponsored })}
      />
      <SettingRow
        label="Keep last N scans per keyword"
        hint="Older completed scans beyond N are deleted automatically · 0 keeps everything (failed/cancelled scans are never auto-deleted)"
        controlId="keep-last"
        error={invalid.keepLast && "Enter a whole number from 0 to 100"}
      >
        <Input
          id="keep-last"
          type="number"
          min={0}
          max={100}
          aria-invalid={invalid.keepLast}
          value={draft.keepLastText}
          onChange={({ target }) => draft.typeKeepLast(target.value)}
        />
      </SettingRow>
      <ToggleRow
        label="Auto-export map image"
        name="Automatically export scan image"
        hint="Automatically save a PNG to your export folder after each scan completes"
        value={settings.auto_export_image}
        onChange={(auto_export_image) => edit({ auto_export_image })}
      />
    </SettingsSection>
  );
}
