import { invoke, type PointRank, type ReportCaptureRequest, type Scan, type ScanResult } from "../../api";
import type { ScanMapProps } from "../ScanMap";
import type { ProspectOverride } from "../scanView";

export interface CaptureRequest {
  requestId: string;
  scanId: string;
  /** The business whose ranks are drawn; null for the project's own. */
  placeId: string | null;
  pointRanks: PointRank[];
  businessName: string | null;
  zoomOffset: number;
}

function isPointRank(entry: Partial<PointRank> | null): entry is PointRank {
  const isAtLeast = (value: unknown, least: number) => Number.isInteger(value) && Number(value) >= least;
  return isAtLeast(entry?.point_index, 0) && isAtLeast(entry?.rank, 1);
}

/** Null for a payload that is no request. */
export function parseCaptureRequest(payload: unknown): CaptureRequest | null {
  const fields: { [Key in keyof ReportCaptureRequest]?: unknown } = Object(payload);
  const { request_id, scan_id, place_id = null, point_ranks, business_name, zoom_offset } = fields;
  if (typeof request_id !== "string" || typeof scan_id !== "string") return null;
  if (place_id !== null && typeof place_id !== "string") return null;
  return {
    requestId: request_id,
    scanId: scan_id,
    placeId: place_id || null,
    pointRanks: Array.isArray(point_ranks) ? point_ranks.filter(isPointRank) : [],
    businessName: (typeof business_name === "string" && business_name) || null,
    zoomOffset: Number.isFinite(zoom_offset) ? Number(zoom_offset) : 0,
  };
}

/**
 * The ranks are the tracked business's own: at every point it ranks at, and only there, the place is listed
 * at that rank. Its map is then drawn as the window draws it, not in the style of a competitor's.
 */
function isTrackedBusiness(placeId: string, pointRanks: PointRank[], results: ScanResult[]): boolean {
  const asked = new Map(pointRanks.map(({ point_index, rank }) => [point_index, rank]));
  const own = results.flatMap(({ rank, top_results }, index) =>
    rank === null ? [] : [{ index, rank, top_results }],
  );
  return (
    own.length > 0 &&
    own.length === asked.size &&
    own.every(
      ({ index, rank, top_results }) =>
        asked.get(index) === rank && (top_results[rank - 1]?.place_id ?? placeId) === placeId,
    )
  );
}

/** Where the request brings none, the ranks that the scan's figures give the place, by the same identity. */
async function ranksOfPlace(scan: Scan, placeId: string): Promise<PointRank[]> {
  const { competitors } = await invoke("get_scan_competitors", {
    projectId: scan.project_id,
    scanId: scan.id,
  });
  return competitors.find(({ key }) => key === placeId)?.point_ranks ?? [];
}

async function overrideFor(
  request: CaptureRequest,
  scan: Scan,
  results: ScanResult[],
): Promise<ProspectOverride | null> {
  const { placeId, businessName } = request;
  if (placeId === null) return null;
  const pointRanks = request.pointRanks.length > 0 ? request.pointRanks : await ranksOfPlace(scan, placeId);
  if (pointRanks.length === 0) {
    throw new Error("the business was not observed in the scan's results — no grid to render");
  }
  if (isTrackedBusiness(placeId, pointRanks, results)) return null;
  return { placeId, displayName: businessName ?? "Business", pointRanks };
}

/** Reads all that the requested map shows; fails when there is nothing to draw. */
export async function loadCaptureData(request: CaptureRequest): Promise<ScanMapProps> {
  const { scanId } = request;
  const [scan, results, settings] = await Promise.all([
    invoke("get_scan", { scanId }),
    invoke("get_scan_results", { scanId }),
    invoke("get_settings").catch(() => null),
  ]);
  if (!scan) throw new Error(`scan ${scanId} not found`);
  if (results.length === 0) throw new Error(`scan ${scanId} has no results`);
  const project = await invoke("get_project", { id: scan.project_id });
  if (!project) throw new Error(`project ${scan.project_id} not found`);

  return {
    centerLat: project.latitude,
    centerLng: project.longitude,
    results,
    gridSpacing: scan.grid_spacing_meters ?? project.grid_spacing_meters,
    mapTheme: settings?.map_theme,
    mapLogoMode: settings?.map_logo_mode,
    customLogoSrc: settings?.white_label_logo,
    businessName: project.business_name,
    keyword: scan.keyword,
    prospectOverride: await overrideFor(request, scan, results),
    fitZoomOffset: request.zoomOffset,
  };
}
