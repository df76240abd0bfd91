import type { LogSeverity } from "../../api";

export const severities: Record<LogSeverity, { label: string; icon: string; colors: string }> = {
  info: { label: "Info", icon: "ℹ", colors: "bg-gray-500/10 text-gray-400" },
  warning: { label: "Warning", icon: "⚠", colors: "bg-amber-500/10 text-amber-400" },
  error: { label: "Error", icon: "✕", colors: "bg-red-500/10 text-red-400" },
};
