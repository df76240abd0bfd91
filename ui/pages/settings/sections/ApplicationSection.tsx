import { optionsOf } from "../../../kit";
import { flavorOf } from "../../../map/mapTheme";
import { uiScaleSteps, UiScaleStore, useStore } from "../../../state";
import { hintClass, SelectRow, SettingsSection, ToggleRow } from "../SettingRow";
import type { DesktopSettings } from "../useDesktopSettings";
import type { SettingsDraft } from "../useSettingsDraft";
import { BackupRow, ChromePathRow, DatabaseLocationRow, ExportFolderRow } from "./fileRows";

const interfaceSizes = uiScaleSteps.map((scale) => ({
  value: scale,
  label: `${Math.round(scale * 100)}%${scale === 1 ? " (default)" : ""}`,
}));
const closeActions = optionsOf({ ask: "Ask each time", tray: "Minimize to tray", quit: "Quit Korvalune" });
const missedActions = optionsOf({ ask: "Ask me", run: "Run when Korvalune opens", skip: "Skip them" });
const mapThemes = optionsOf({
  light: "Light",
  dark: "Dark",
  white: "White",
  black: "Black",
  grayscale: "Grayscale",
});

export function ApplicationSection({ draft, desktop }: { draft: SettingsDraft; desktop: DesktopSettings }) {
  const { settings, edit } = draft;
  const { closeAction, autostart } = desktop;
  const scale = useStore(UiScaleStore);

  return (
    <SettingsSection title="Application">
      <SelectRow
        label="Interface size"
        hint="Makes text, controls, and the map larger or smaller. Applies immediately. Shortcuts: Ctrl or Cmd with + and −, and Ctrl or Cmd 0 to reset."
        options={interfaceSizes}
        value={scale}
        onChange={UiScaleStore.set}
      />
      <SelectRow
        label="When I close the window"
        hint="Applies immediately"
        options={closeActions}
        value={closeAction.value}
        disabled={closeAction.saving}
        onChange={closeAction.choose}
        below={
          <p className={hintClass}>
            When minimized to tray, scans, schedules, and the MCP server keep running. Double-click the tray
            icon to restore the window.
          </p>
        }
      />
      {autostart.enabled !== null && (
        <ToggleRow
          label="Start Korvalune when I sign in"
          hint="Starts in the tray, so scheduled scans run without you opening the app. Applies immediately."
          value={autostart.enabled}
          disabled={autostart.saving}
          onChange={autostart.choose}
        />
      )}
      <ToggleRow
        label="Notify me when scans finish"
        hint="A desktop notification once queued scans are done or one fails. Only shown while Korvalune is in the tray or behind other windows."
        value={settings.notify_scan_finished}
        onChange={(notify_scan_finished) => edit({ notify_scan_finished })}
      />
      <SelectRow
        label="Missed scheduled scans"
        hint="When a scheduled scan was due while Korvalune was closed. Each schedule runs at most once to catch up, and never when its next run is less than a day away."
        options={missedActions}
        value={settings.missed_schedule_action}
        onChange={(missed_schedule_action) => edit({ missed_schedule_action })}
      />
      <SelectRow
        label="Default Map Theme"
        options={mapThemes}
        value={flavorOf(settings.map_theme)}
        onChange={(map_theme) => edit({ map_theme })}
      />
      <ChromePathRow draft={draft} />
      <ExportFolderRow draft={draft} defaultFolder={desktop.defaultExportFolder} />
      <BackupRow />
      <DatabaseLocationRow path={desktop.databasePath} />
    </SettingsSection>
  );
}
