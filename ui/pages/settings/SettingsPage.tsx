import { invoke, type AppSettings } from "../../api";
import { LoadError, PageBody, PageHeader, Spinner } from "../../kit";
import { displayPrefsFromSettings, setDisplayPrefs, useLoader } from "../../state";
import { SettingsEditor } from "./SettingsEditor";
import { normalizeSettingsRecord } from "./settingsRules";

async function loadSettings(): Promise<AppSettings> {
  try {
    const stored = await invoke("get_settings");
    setDisplayPrefs(displayPrefsFromSettings(stored));
    return normalizeSettingsRecord({ ...stored, map_theme: stored.map_theme || "dark" });
  } catch (error) {
    console.error("Failed to load settings:", error);
    throw error;
  }
}

export function SettingsPage() {
  const {
    data: settings,
    loading,
    refetch,
  } = useLoader<AppSettings | null>(loadSettings, null, "Couldn't load settings");
  return (
    <>
      <PageHeader title="Settings" subtitle="Configure application parameters" />
      <PageBody>
        {settings ? (
          <SettingsEditor loaded={settings} />
        ) : loading ? (
          <p className="flex flex-col items-center gap-4 py-32 font-mono text-sm text-gray-400">
            <Spinner size={64} className="text-korva-500" /> Loading settings...
          </p>
        ) : (
          <LoadError
            title="Couldn't load settings"
            message="Something went wrong fetching your settings."
            onRetry={refetch}
          />
        )}
      </PageBody>
    </>
  );
}
