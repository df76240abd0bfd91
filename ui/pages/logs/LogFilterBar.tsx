import clsx from "clsx";
import type { ReactNode } from "react";
import type { LogSeverity } from "../../api";
import { Card, SearchField, Select, type Option } from "../../kit";
import type { LogFilter } from "./logFilter";
import { severities } from "./severities";

const categories: Option<LogFilter["category"]>[] = [
  { value: "", label: "All" },
  { value: "scan", label: "Scans" },
  { value: "project", label: "Projects" },
  { value: "schedule", label: "Schedules" },
  { value: "system", label: "System" },
  { value: "export", label: "Exports" },
];

const levels: Option<LogFilter["severity"]>[] = [
  { value: "", label: "All Levels" },
  ...Object.entries(severities).map(([value, { icon, label }]) => ({
    value: value as LogSeverity,
    label: `${icon} ${label}`,
  })),
];

interface LogFilterBarProps {
  filter: LogFilter;
  onChange(filter: LogFilter): void;
  actions: ReactNode;
}

export function LogFilterBar({ filter, onChange, actions }: LogFilterBarProps) {
  return (
    <Card variant="flat" className="flex flex-col gap-3 p-4">
      <div role="group" aria-label="Filter by category" className="flex flex-wrap gap-2">
        {categories.map(({ value, label }) => (
          <button
            key={value}
            type="button"
            aria-pressed={value === filter.category}
            onClick={() => onChange({ ...filter, category: value })}
            className={clsx(
              "rounded-lg border px-3 py-1.5 text-sm font-medium transition-colors",
              value === filter.category
                ? "border-korva-500/30 bg-korva-500/20 text-korva-400"
                : "border-dark-700 bg-dark-800 text-gray-400 hover:text-white",
            )}
          >
            {label}
          </button>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <div className="w-36">
          <Select
            aria-label="Filter by severity"
            className="h-10 !py-0"
            options={levels}
            value={filter.severity}
            onChange={(severity) => onChange({ ...filter, severity })}
          />
        </div>
        <SearchField
          label="Search logs"
          placeholder="Search logs..."
          className="min-w-[200px] flex-1"
          value={filter.search}
          onChange={(search) => onChange({ ...filter, search })}
        />
        {actions}
      </div>
    </Card>
  );
}
