import type { BusinessResult, Project, Scan, ScanResult } from "../api";

export const sampleProject: Project = {
  id: "perth",
  name: "Perth",
  business_name: "Perth Plumbing",
  address: null,
  latitude: -31.92,
  longitude: 115.8055,
  keywords: ["plumber", "drains"],
  grid_size: 3,
  grid_spacing_meters: 500,
  grid_shape: "square",
  last_scan_ranks: null,
  kind: "client",
  created_at: "2026-01-01T00:00:00Z",
  updated_at: "2026-01-01T00:00:00Z",
};

/** A completed scan of the sample project on a day of January. */
export function sampleScan(id: string, day: number, changes: Partial<Scan> = {}): Scan {
  const time = new Date(Date.UTC(2026, 0, day, 12)).toISOString();
  return {
    id,
    project_id: sampleProject.id,
    keyword: "plumber",
    status: "completed",
    total_points: 9,
    completed_points: 9,
    grid_spacing_meters: 500,
    started_at: time,
    completed_at: time,
    ...changes,
  };
}

/** One result per rank, in a line to the north. `listed` gives the place ids that each point lists. */
export function sampleResults(
  scanId: string,
  ranks: (number | null)[],
  listed: string[][] = [],
): ScanResult[] {
  return ranks.map((rank, index) => ({
    id: `${scanId}-${index}`,
    scan_id: scanId,
    latitude: sampleProject.latitude + index / 200,
    longitude: sampleProject.longitude,
    rank,
    found: rank !== null,
    top_results: (listed[index] ?? []).map((place_id) => ({ name: place_id, place_id }) as BusinessResult),
    error: null,
    scanned_at: "2026-01-01T00:00:00Z",
    is_center: index === 0,
  }));
}
