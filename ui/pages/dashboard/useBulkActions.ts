import { toast } from "sonner";
import { invoke, type ScanHistoryRow } from "../../api";
import { confirm, useBusy } from "../../kit";
import { showExportToast } from "../../map/exportToast";
import { pluralCount, scanTime } from "../../state";
import { projectCsv } from "./history/projectCsv";

/** Deletes one after another, and gives the number that failed. */
async function deleteEach(scans: ScanHistoryRow[]): Promise<number> {
  let failures = 0;
  for (const { id: scanId } of scans) {
    await invoke("delete_scan", { scanId }).catch((error) => {
      console.error("Failed to delete scan:", error);
      failures += 1;
    });
  }
  return failures;
}

async function saveCsv(projectId: string, scans: ScanHistoryRow[]): Promise<void> {
  const ordered = [...scans].sort((a, b) => a.keyword.localeCompare(b.keyword) || scanTime(a) - scanTime(b));
  try {
    const items = await Promise.all(
      ordered.map(async (row) => ({ row, results: await invoke("get_scan_results", { scanId: row.id }) })),
    );
    showExportToast(
      "Scans exported",
      await invoke("save_project_csv", { projectId, csv: projectCsv(items) }),
    );
  } catch (error) {
    console.error("Failed to export scans:", error);
    toast.error("Couldn't export the selected scans");
  }
}

/** What can be done to several scans at once, one thing at a time. */
export function useBulkActions(projectId: string, reload: () => Promise<unknown>) {
  const [busy, run] = useBusy();

  async function deleteScans(scans: ScanHistoryRow[], title: string, message: string) {
    if (!(await confirm({ title, message, confirmLabel: "Delete", danger: true }))) return;
    await run(async () => {
      const failures = await deleteEach(scans);
      await reload();
      if (failures > 0) toast.error(`${failures} of ${scans.length} scans couldn't be deleted`);
      else toast.success(`Deleted ${pluralCount(scans.length, "scan", "scans")}`);
    });
  }

  return {
    busy,
    deleteScans,
    exportScans: (scans: ScanHistoryRow[]) => run(() => saveCsv(projectId, scans)),
  };
}

export type BulkActions = ReturnType<typeof useBulkActions>;
