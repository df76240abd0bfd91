import { useEffect, useState } from "react";
import { invoke, type AppSettings } from "../api";

/** The settings as they are when the view appears: undefined until they are read, null when that failed. */
export function useSettings(): AppSettings | null | undefined {
  const [settings, setSettings] = useState<AppSettings | null>();
  useEffect(() => {
    invoke("get_settings").then(setSettings, (error) => {
      console.error("Failed to load settings:", error);
      setSettings(null);
    });
  }, []);
  return settings;
}
