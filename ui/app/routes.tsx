import type { ComponentType } from "react";
import { Route, Routes, useLocation } from "react-router";
import { InstructionsPage } from "../pages/instructions/InstructionsPage";
import { SchedulesPage } from "../pages/schedules/SchedulesPage";
import { ErrorBoundary } from "./ErrorBoundary";

const pages: Record<string, ComponentType> = {
  "/instructions": InstructionsPage,
  "/schedules": SchedulesPage,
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
