import { optionsOf } from "../../../kit";
import { SelectRow, SettingsSection } from "../SettingRow";
import type { SettingsDraft } from "../useSettingsDraft";

const rows = [
  {
    field: "date_format",
    label: "Date format",
    hint: "How dates are shown in the app and on exported map images. Export file names always use YYYY-MM-DD so they sort in order.",
    options: optionsOf<string>({
      system: "Match this computer",
      mdy: "Month first: Oct 19, 2026",
      dmy: "Day first: 19 Oct 2026",
      ymd: "Year first: 2026-10-19",
    }),
  },
  {
    field: "time_format",
    label: "Time format",
    options: optionsOf<string>({
      system: "Match this computer",
      "12h": "12-hour: 2:30 PM",
      "24h": "24-hour: 14:30",
    }),
  },
  {
    field: "distance_unit",
    label: "Distance units",
    hint: "Used for grid spacing and coverage. Spacing is still stored in meters, so switching units never changes a project's grid.",
    options: optionsOf<string>({ metric: "Meters and kilometers", imperial: "Feet and miles" }),
  },
  {
    field: "week_start",
    label: "First day of the week",
    hint: "The order days are listed in when you set up a schedule.",
    options: optionsOf<string>({ sunday: "Sunday", monday: "Monday" }),
  },
] as const;

export function FormatsSection({ draft: { settings, edit } }: { draft: SettingsDraft }) {
  return (
    <SettingsSection title="Formats">
      {rows.map(({ field, ...row }) => (
        <SelectRow
          key={field}
          {...row}
          value={settings[field]}
          onChange={(value) => edit({ [field]: value })}
        />
      ))}
    </SettingsSection>
  );
}
