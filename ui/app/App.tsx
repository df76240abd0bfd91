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

// A newer toast takes the place of the one before it, which is shown again if it outlasts it.
const visibleToasts = 1;

/** In the sidebar rather than over a page, where a toast would cover what the user looks at next. */
const toasts = (
  <Toaster
    position="bottom-left"
    theme="dark"
    visibleToasts={visibleToasts}
    toastOptions={{ style: toastStyle }}
  />
);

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
          <Sidebar toasts={toasts} />
          <main className="relative z-10 flex min-w-0 flex-1 flex-col overflow-hidden">
            {/* Above the page rather than over it, so that it covers none of the page's controls. */}
            <MissedSchedulesBanner />
            <PageRoutes />
          </main>
          <ScanCompletionHandler />
          <HiddenCaptureSurface />
        </div>
      </ScanProvider>
    </>
  );
}
