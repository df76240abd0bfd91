import { toast } from "sonner";
import { invoke } from "../api";

/** The last three parts of a path: enough to recognise an export by. */
function shortExportPath(path: string): string {
  return path.split(/[/\\]/).filter(Boolean).slice(-3).join(" › ");
}

async function revealExport(path: string): Promise<void> {
  try {
    await invoke("reveal_export", { path });
  } catch (error) {
    console.error("Failed to reveal export:", error);
    toast.error("Couldn't open the folder");
  }
}

/** Announces a file that was written to the export folder. */
export function showExportToast(title: string, path: string): void {
  toast.success(title, {
    description: shortExportPath(path),
    duration: 8000,
    action: { label: "Show in folder", onClick: () => void revealExport(path) },
  });
}
