import { useNavigate } from "react-router";
import { toast } from "sonner";
import { thrownMessage, type Project } from "../../api";
import { useBusy } from "../../kit";
import { pluralCount, useScanSelection } from "../../state";
import { liveScanId, scanPath, type ScanPageState } from "../paths";

/** Starts scans of a project and takes the user to the page on which they can watch. */
export function useScanStarter({ id, name, keywords }: Project) {
  const navigate = useNavigate();
  const { canStartScan, startScan, startScanAll } = useScanSelection(
    ({ canStartScan, startScan, startScanAll }) => ({ canStartScan, startScan, startScanAll }),
  );
  const [starting, runStart] = useBusy();
  const showLivePage = (state: ScanPageState, replace = false) =>
    navigate(scanPath(id, liveScanId), { state, replace });

  function start(failureTitle: string, launch: () => Promise<unknown>) {
    if (!canStartScan) return;
    void runStart(async () => {
      void showLivePage({ startingScan: true });
      try {
        await launch();
      } catch (error) {
        void showLivePage({ scanStartFailed: true }, true);
        console.error(`${failureTitle}:`, error);
        toast.error(failureTitle, {
          description: thrownMessage(error, "Please check your settings and try again."),
        });
      }
    });
  }

  return {
    canScan: canStartScan && !starting,
    scanKeyword: (keyword: string) => start("Failed to start scan", () => startScan(id, keyword, name)),
    scanAll: () =>
      start("Failed to start Scan All", async () => {
        await startScanAll(id, keywords, name);
        toast("Scan All started", {
          description: `Scanning ${pluralCount(keywords.length, "keyword", "keywords")} sequentially...`,
        });
      }),
  };
}

export type ScanStarter = ReturnType<typeof useScanStarter>;
