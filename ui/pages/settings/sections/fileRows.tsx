import { toast } from "sonner";
import { errorText, invoke } from "../../../api";
import { Button, Input, useBusy } from "../../../kit";
import { SettingRow } from "../SettingRow";
import type { SettingsDraft } from "../useSettingsDraft";

const appIdentifier = "app.korvalune.desktop";

const usualDataFolders = [
  `macOS: ~/Library/Application Support/${appIdentifier}/`,
  `Windows: %APPDATA%\\${appIdentifier}\\`,
  `Linux: ~/.local/share/${appIdentifier}/`,
];

const pathClass =
  "break-all rounded-xl border border-dark-800 bg-dark-950 px-4 py-3 font-mono text-sm text-gray-200";

export function ChromePathRow({ draft: { settings, edit } }: { draft: SettingsDraft }) {
  const [detecting, run] = useBusy();

  async function detect() {
    try {
      const path = await invoke("detect_chrome_path");
      if (!path) return toast.error("Chrome not found. Please set path manually.");
      edit({ chrome_path: path });
      toast.success("Chrome detected successfully");
    } catch {
      toast.error("Failed to detect Chrome");
    }
  }

  return (
    <SettingRow label="Chrome Executable Path" controlId="chrome-path" variant="stacked">
      <div className="flex gap-2">
        <Input
          id="chrome-path"
          className="font-mono"
          placeholder="Auto-detect or enter path"
          spellCheck={false}
          value={settings.chrome_path ?? ""}
          onChange={({ target }) => edit({ chrome_path: target.value || null })}
        />
        <Button variant="secondary" disabled={detecting} onClick={() => run(detect)}>
          {detecting ? "Detecting..." : "Detect"}
        </Button>
      </div>
    </SettingRow>
  );
}

function openExportFolder(): void {
  invoke("open_export_folder").catch((error) => {
    console.error("Failed to open the export folder:", error);
    toast.error(errorText(error, "Couldn't open the export folder"));
  });
}

export function ExportFolderRow({
  draft: { settings, saved, edit },
  defaultFolder,
}: {
  draft: SettingsDraft;
  defaultFolder: string | null;
}) {
  const [choosing, run] = useBusy();
  const ownFolder = settings.download_path?.trim();

  async function choose() {
    try {
      const folder = await invoke("pick_export_folder");
      if (folder) edit({ download_path: folder });
    } catch (error) {
      console.error("Folder picker failed:", error);
      toast.error("Couldn't open the folder picker");
    }
  }

  return (
    <SettingRow
      label="Export folder"
      hint="Map images and scan CSVs are saved here, in a folder per project and, inside it, a folder per keyword."
      variant="stacked"
      below={
        settings.download_path !== saved.download_path && (
          <p className="text-xs text-amber-400">Takes effect when you save settings.</p>
        )
      }
    >
      <p className={pathClass}>
        {ownFolder || defaultFolder || "Downloads/Korvalune Scans"}
        {!ownFolder && <span className="text-gray-400"> (default)</span>}
      </p>
      <div className="flex gap-2">
        <Button variant="secondary" size="sm" disabled={choosing} onClick={() => run(choose)}>
          {choosing ? "Choosing..." : "Choose folder..."}
        </Button>
        {ownFolder && (
          <Button variant="secondary" size="sm" onClick={() => edit({ download_path: null })}>
            Use default
          </Button>
        )}
        <Button variant="secondary" size="sm" onClick={openExportFolder}>
          Open folder
        </Button>
      </div>
    </SettingRow>
  );
}

export function BackupRow() {
  const [backingUp, run] = useBusy();
  const backUp = () =>
    invoke("export_database_backup").then(
      (path) => toast.success(`Database backed up to ${path}`),
      () => toast.error("Failed to backup database"),
    );

  return (
    <SettingRow
      label="Database backup"
      hint="Create a copy of your database file in your Downloads folder. Useful for safekeeping, transferring to a new PC, or before updating."
    >
      <Button variant="secondary" disabled={backingUp} onClick={() => run(backUp)}>
        {backingUp ? "Backing up..." : "Export Database Backup"}
      </Button>
    </SettingRow>
  );
}

export function DatabaseLocationRow({ path }: { path: string | null }) {
  return (
    <SettingRow label="Database location" variant="stacked">
      <div className={pathClass}>
        {path ??
          usualDataFolders.map((line) => (
            <p key={line} className="text-gray-400">
              {line}
            </p>
          ))}
      </div>
    </SettingRow>
  );
}
