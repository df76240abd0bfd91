import { toast } from "sonner";
import { invoke } from "../api";

/** The last three parts of a path: enough to recognise an export by. */
function exportPathParts(path: string): string[] {
  return path.split(/[/\\]/).filter(Boolean).slice(-3);
}

/**
 * A path that wraps only between its parts, so that the date in a file's name stays whole. A part too long for a
 * line is cut at its end; the whole path is its tooltip.
 */
function ExportPath({ path }: { path: string }) {
  const parts = exportPathParts(path);
  return (
    <span title={path} className="block">
      {parts.map((part, index) => (
        <span key={index}>
          <span className="inline-block max-w-full truncate align-bottom">{part}</span>
          {index < parts.length - 1 && " › "}
        </span>
      ))}
    </span>
  );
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
    description: <ExportPath path={path} />,
    duration: 8000,
    action: { label: "Show in folder", onClick: () => void revealExport(path) },
  });
}
