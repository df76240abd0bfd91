import type { ComponentType } from "react";
import { Route, Routes, useLocation } from "react-router";
import { AiMcpPage } from "../pages/ai-mcp/AiMcpPage";
import { ProjectDashboardPage } from "../pages/dashboard/ProjectDashboardPage";
import { InstructionsPage } from "../pages/instructions/InstructionsPage";
import { LogsPage } from "../pages/logs/LogsPage";
import { ProjectsPage } from "../pages/projects/ProjectsPage";
import { ScanDetail } from "../pages/scan-detail/ScanDetail";
import { SchedulesPage } from "../pages/schedules/SchedulesPage";
import { SettingsPage } from "../pages/settings/SettingsPage";
import { ErrorBoundary } from "./ErrorBoundary";

const pages: Record<string, ComponentType> = {
  "/": ProjectsPage,
  "/project/:id": ProjectDashboardPage,
  "/project/:id/scan/:scanId?": ScanDetail,
  "/instructions": InstructionsPage,
  "/schedules": SchedulesPage,
  "/logs": LogsPage,
  "/aimcp": AiMcpPage,
  "/settings": SettingsPage,
};

export function PageRoutes() {
  const { pathname } = useLocation();
  return (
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
  );
}
