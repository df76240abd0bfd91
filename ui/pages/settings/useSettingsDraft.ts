import { useState } from "react";
import { toast } from "sonner";
import { invoke, type AppSettings } from "../../api";
import { useBusy } from "../../kit";
import { displayPrefsFromSettings, setDisplayPrefs } from "../../state";
import { isWebAddress, normalizeSettingsRecord, readKeepLast, readSpendCap } from "./settingsRules";

/** The working copy of the settings, which reaches the back end only by `save`. */
export function useSettingsDraft(loaded: AppSettings) {
  const [settings, setSettings] = useState(loaded);
  const [saved, setSaved] = useState(loaded);
  const [saving, run] = useBusy();
  // These two fields keep the typed text; the working copy takes from them only what is valid.
  const [keepLastText, setKeepLastText] = useState(String(loaded.keep_last_scans_per_keyword));
  const [spendCapText, setSpendCapText] = useState(String(loaded.dataforseo_monthly_cap_usd ?? ""));

  const edit = (change: Partial<AppSettings>) => setSettings((held) => ({ ...held, ...change }));
  const contactUrl = settings.report_contact_url;

  async function store() {
    const sent = normalizeSettingsRecord(settings);
    setSettings(sent);
    try {
      const { report_contact_name, report_contact_phone, report_contact_url } = await invoke(
        "update_settings",
        { settings: sent },
      );
      const contact = { report_contact_name, report_contact_phone, report_contact_url };
      edit(contact);
      setSaved({ ...sent, ...contact });
      setDisplayPrefs(displayPrefsFromSettings(sent));
      toast.success("Settings saved");
    } catch (error) {
      toast.error(
        typeof error === "string" ? `Failed to save settings: ${error}` : "Failed to save settings",
      );
    }
  }

  return {
    settings,
    saved,
    saving,
    keepLastText,
    spendCapText,
    unsaved: JSON.stringify(settings) !== JSON.stringify(saved),
    invalid: {
      keepLast: readKeepLast(keepLastText) === undefined,
      spendCap: readSpendCap(spendCapText) === undefined,
      contactUrl:
        !!contactUrl?.trim() && contactUrl !== saved.report_contact_url && !isWebAddress(contactUrl),
      customLogo: settings.map_logo_mode === "custom" && !settings.white_label_logo,
    },
    edit,
    save: () => run(store),
    normalize: () => setSettings(normalizeSettingsRecord),

    /** Takes in a change that is stored already, so that it neither counts as unsaved nor is undone by a save. */
    adopt(change: Partial<AppSettings>) {
      edit(change);
      setSaved((held) => ({ ...held, ...change }));
    },

    typeKeepLast(text: string) {
      setKeepLastText(text);
      const count = readKeepLast(text);
      if (count !== undefined) edit({ keep_last_scans_per_keyword: count });
    },

    typeSpendCap(text: string) {
      setSpendCapText(text);
      const cap = readSpendCap(text);
      if (cap !== undefined) edit({ dataforseo_monthly_cap_usd: cap });
    },
  };
}

export type SettingsDraft = ReturnType<typeof useSettingsDraft>;
