import type { ScanHistoryRow, ScanResult } from "../../../api";
import { isApiScan } from "./scanRows";

const header = "keyword,scan_date,source,grid_spacing_meters,latitude,longitude,rank,found";

function quoted(text: string): string {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

/** One line per grid point of each scan. */
export function projectCsv(items: { row: ScanHistoryRow; results: ScanResult[] }[]): string {
  const lines = items.flatMap(({ row, results }) =>
    results.map((result) =>
      [
        quoted(row.keyword),
        row.completed_at ?? row.started_at ?? "",
        isApiScan(row) ? "api" : "local",
        row.grid_spacing_meters ?? "",
        result.latitude,
        result.longitude,
        result.rank ?? "",
        result.found,
      ].join(","),
    ),
  );
  return `${[header, ...lines].join("\n")}\n`;
}
