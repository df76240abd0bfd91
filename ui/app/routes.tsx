import { Suspense, type ComponentType } from "react";
import { Route, Routes, useLocation } from "react-router";
import { onDemand } from "../kit";
import { ProjectsPage } from "../pages/projects/ProjectsPage";
import { ErrorBoundary } from "./ErrorBoundary";

// Only the page that the program opens with is part of the first script.
const pages: Record<string, ComponentType> = {
  "/": ProjectsPage,
  "/project/:id": onDemand(
    async () => (await import("../pages/dashboard/ProjectDashboardPage")).ProjectDashboardPage,
  ),
  "/project/:id/scan/:scanId?": onDemand(
    async () => (await import("../pages/scan-detail/ScanDetail")).ScanDetail,
  ),
  "/instructions": onDemand(
    async () => (await import("../pages/instructions/InstructionsPage")).InstructionsPage,
  ),
  "/schedules": onDemand(async () => (await import("../pages/schedules/SchedulesPage")).SchedulesPage),
  "/logs": onDemand(async () => (await import("../pages/logs/LogsPage")).LogsPage),
  "/aimcp": onDemand(async () => (await import("../pages/ai-mcp/AiMcpPage")).AiMcpPage),
  "/settings": onDemand(async () => (await import("../pages/settings/SettingsPage")).SettingsPage),
};

export function PageRoutes() {
  const { pathname } = useLocation();
  return (
    <Suspense>
      <Routes>
        {Object.entries(pages).map(([path, Page]) => (
          <Route
            key={path}
            path={path}
            element={
              <ErrorBoundary resetKeys={[pathname]}>
                <Page />
              </ErrorBoundary>
            }
          />
        ))}
      </Routes>
    </Suspense>
  );
}
