import { useEffect } from "react";
import { Toaster } from "sonner";
import { ignoreFailure, invoke } from "../api";
import { ConfirmDialog } from "../kit";
import { HiddenCaptureSurface } from "../map/capture/HiddenCaptureSurface";
import { displayPrefsFromSettings, ScanProvider, setDisplayPrefs, useDisplayPrefs } from "../state";
import { CloseBehaviorModal } from "./listeners/CloseBehaviorModal";
import { MissedSchedulesBanner } from "./listeners/MissedSchedulesBanner";
import { ScanCompletionHandler } from "./listeners/ScanCompletionHandler";
import { PageRoutes } from "./routes";
import { Sidebar } from "./sidebar/Sidebar";
import { useInterfaceScale } from "./useInterfaceScale";

const toastStyle = {
  background: "#151921",
  color: "#F9FAFB",
  border: "1px solid #2A3042",
  borderRadius: "12px",
  fontFamily: "Inter, system-ui, sans-serif",
};

// Clear of the buttons at the foot of a page, such as the one that saves the settings.
const toastOffset = { bottom: 76 };
// A stack grows up over the page, and a pointer on it opens it out further, over the figures that the saves
// just changed: a newer toast takes the place of the one before it, which is shown again if it outlasts it.
const visibleToasts = 1;

export function App() {
  useDisplayPrefs();
  useInterfaceScale();
  useEffect(() => {
    invoke("get_settings").then(
      (settings) => setDisplayPrefs(displayPrefsFromSettings(settings)),
      ignoreFailure,
    );
  }, []);

  return (
    <>
      <CloseBehaviorModal />
      <ConfirmDialog />
      <ScanProvider>
        <div className="relative flex h-screen overflow-hidden bg-dark-900 text-gray-50">
          <div className="pointer-events-none absolute inset-0 bg-grid-pattern bg-grid opacity-[0.03]" />
          <Sidebar />
          <main className="relative z-10 flex min-w-0 flex-1 flex-col overflow-hidden">
            {/* Above the page rather than over it, so that it covers none of the page's controls. */}
            <MissedSchedulesBanner />
            <PageRoutes />
          </main>
          <ScanCompletionHandler />
          <HiddenCaptureSurface />
          <Toaster
            position="bottom-right"
            theme="dark"
            offset={toastOffset}
            visibleToasts={visibleToasts}
            toastOptions={{ style: toastStyle }}
          />
        </div>
      </ScanProvider>
    </>
  );
}
