import clsx from "clsx";
import { useState } from "react";
import { errorText, invoke } from "../../../api";
import { Button, choiceCardClass, Input } from "../../../kit";
import { hintClass, SettingRow, SettingsSection } from "../SettingRow";
import type { SettingsDraft } from "../useSettingsDraft";

const contactMaxLength = 120;
const addressError =
  "Enter the full address starting with http:// or https://. Other formats aren't stored, so the link would be left off reports.";

const logoModes = [
  { mode: "default", label: "Korvalune logo", description: "Default branding" },
  { mode: "hidden", label: "No logo", description: "Hide the logo from the legend" },
  { mode: "custom", label: "Custom logo", description: "Use your own logo" },
] as const;

const contactFields = [
  { field: "report_contact_name", label: "Contact name", placeholder: "e.g. Jordan Rivera" },
  { field: "report_contact_phone", label: "Phone", placeholder: "e.g. (555) 010-2030" },
  { field: "report_contact_url", label: "Website", placeholder: "e.g. https://agency.example.com" },
] as const;

function CustomLogoRow({ draft: { settings, edit, invalid } }: { draft: SettingsDraft }) {
  const [error, setError] = useState<string | null>(null);
  const logo = settings.white_label_logo;

  async function upload() {
    setError(null);
    try {
      const picked = await invoke("pick_white_label_logo");
      if (picked) edit({ white_label_logo: picked, map_logo_mode: "custom" });
    } catch (failure) {
      setError(errorText(failure, "Couldn't load that file. Use an image under 1 MB."));
    }
  }

  return (
    <SettingRow variant="stacked">
      <div className="flex items-center gap-3">
        {logo && (
          <img src={logo} alt="Custom map logo preview" className="h-10 max-w-[220px] object-contain" />
        )}
        <Button variant="secondary" onClick={upload}>
          Upload logo
        </Button>
        {logo && (
          <Button
            variant="danger"
            size="sm"
            aria-label="Remove custom logo"
            onClick={() => edit({ white_label_logo: null, map_logo_mode: "default" })}
          >
            Remove
          </Button>
        )}
      </div>
      {(error ?? invalid.customLogo) && (
        <p role="alert" className="text-xs text-red-400">
          {error ?? "Upload a logo to use a custom logo, or choose another legend logo."}
        </p>
      )}
      <p className={hintClass}>
        Wide logo with a transparent background works best. PNG, JPG, SVG or WebP, up to 1 MB.
      </p>
    </SettingRow>
  );
}

export function WhiteLabelSection({ draft }: { draft: SettingsDraft }) {
  const { settings, edit, invalid } = draft;
  return (
    <SettingsSection
      title="White Label"
      description="Choose the map legend logo on the scan images you export and share with clients, and the contact block shown in the footer of client reports."
    >
      <SettingRow variant="stacked">
        <div role="radiogroup" aria-label="Map legend logo" className="grid grid-cols-3 gap-3">
          {logoModes.map(({ mode, label, description }) => (
            <label
              key={mode}
              className={clsx(
                choiceCardClass(mode === settings.map_logo_mode),
                "flex cursor-pointer items-start gap-3",
              )}
            >
              <input
                type="radio"
                name="map_logo_mode"
                value={mode}
                className="mt-0.5 h-4 w-4 shrink-0 rounded-full"
                checked={mode === settings.map_logo_mode}
                onChange={() => edit({ map_logo_mode: mode })}
              />
              <span className="flex flex-col gap-1">
                <span className="text-sm font-semibold">{label}</span>
                <span className="text-xs text-gray-400">{description}</span>
              </span>
            </label>
          ))}
        </div>
      </SettingRow>
      {settings.map_logo_mode === "custom" && <CustomLogoRow draft={draft} />}
      <SettingRow
        label="Report contact"
        hint="Shown in the footer of client reports. Leave a field blank to leave it off."
        variant="stacked"
      >
        <div className="grid grid-cols-2 gap-4 [&>:last-child]:col-span-2">
          {contactFields.map(({ field, label, placeholder }) => (
            <Input
              key={field}
              label={label}
              placeholder={placeholder}
              maxLength={contactMaxLength}
              error={field === "report_contact_url" && invalid.contactUrl ? addressError : null}
              value={settings[field] ?? ""}
              onChange={({ target }) => edit({ [field]: target.value || null })}
            />
          ))}
        </div>
      </SettingRow>
    </SettingsSection>
  );
}
