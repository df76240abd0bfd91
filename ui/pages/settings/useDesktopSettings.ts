import { useEffect, useState } from "react";
import { toast } from "sonner";
import { ignoreFailure, invoke, type CloseAction } from "../../api";
import { useBusy } from "../../kit";
import { useLatest, useWindowFocus } from "../../state";
import type { SettingsDraft } from "./useSettingsDraft";

const closeActionToasts = {
  ask: "Will ask each time",
  tray: "Will minimize to tray",
  quit: "Will quit on close",
};

function useCloseAction({ settings, adopt }: SettingsDraft) {
  const [saving, run] = useBusy();

  // The close dialog can store a choice too, while this page waits in the tray.
  const load = useLatest(
    () => void invoke("get_close_action").then((close_action) => adopt({ close_action }), ignoreFailure),
  );
  useEffect(() => load.current(), [load]);
  useWindowFocus(() => saving || load.current());

  async function store(action: CloseAction) {
    adopt({ close_action: action });
    try {
      await invoke("set_close_action", { action });
      toast.success(closeActionToasts[action]);
    } catch (error) {
      console.error("Failed to set close action:", error);
      toast.error("Failed to save close behavior");
      adopt({ close_action: settings.close_action });
    }
  }
  return { value: settings.close_action, saving, choose: (action: CloseAction) => run(() => store(action)) };
}

function useAutostart() {
  const [enabled, setEnabled] = useState<boolean | null>(null);
  const [saving, run] = useBusy();
  useEffect(() => void invoke("get_autostart").then(setEnabled, ignoreFailure), []);

  async function store(wanted: boolean) {
    setEnabled(wanted);
    try {
      const inForce = await invoke("set_autostart", { enabled: wanted });
      setEnabled(inForce);
      toast.success(
        inForce
          ? "Korvalune will start in the tray when you sign in"
          : "Korvalune will no longer start when you sign in",
      );
    } catch (error) {
      console.error("Failed to change start-at-login:", error);
      setEnabled(enabled);
      toast.error("Couldn't change the start-at-login setting");
    }
  }
  return { enabled, saving, choose: (wanted: boolean) => run(() => store(wanted)) };
}

/** The choices that act at once instead of on saving, and where the program keeps its files. Null is not known. */
export function useDesktopSettings(draft: SettingsDraft) {
  const [defaultExportFolder, setDefaultExportFolder] = useState<string | null>(null);
  const [databasePath, setDatabasePath] = useState<string | null>(null);
  useEffect(() => {
    invoke("get_export_folder").then((folder) => setDefaultExportFolder(folder.default_path), ignoreFailure);
    invoke("get_database_path").then(setDatabasePath, ignoreFailure);
  }, []);
  return { closeAction: useCloseAction(draft), autostart: useAutostart(), defaultExportFolder, databasePath };
}

export type DesktopSettings = ReturnType<typeof useDesktopSettings>;
