// The back end's records as their JSON carries them. Times are RFC 3339 texts, distances are metres.

export type GridShape = "square" | "hexagon" | "circle";
export type ProjectKind = "client" | "prospect";
export type ScanStatus = "pending" | "running" | "completed" | "cancelled" | "failed";
export type ScanType = "native" | "dataforseo";
export type ApiMode = "live" | "priority" | "standard";
export type ScheduleFrequency = "weekly" | "biweekly" | "monthly";
export type CloseAction = "ask" | "tray" | "quit";
export type MissedScheduleAction = "ask" | "run" | "skip";
export type MapLogoMode = "default" | "hidden" | "custom";
export type LogCategory = "scan" | "project" | "schedule" | "system" | "export";
export type LogSeverity = "info" | "warning" | "error";
export type TileStatus = "ok" | "missing" | "unknown";

export interface Coordinates {
  latitude: number;
  longitude: number;
}

export interface Project extends Coordinates {
  id: string;
  name: string;
  business_name: string;
  address: string | null;
  keywords: string[];
  grid_size: number;
  grid_spacing_meters: number;
  grid_shape: GridShape;
  /** One rank per grid point of the latest scan, the centre first. */
  last_scan_ranks: (number | null)[] | null;
  kind: ProjectKind;
  created_at: string;
  updated_at: string;
}

export interface CreateProjectInput extends Coordinates {
  name: string;
  business_name: string;
  keywords: string[];
  address?: string | null;
  grid_size?: number;
  grid_spacing_meters?: number;
  grid_shape?: GridShape;
  kind?: ProjectKind;
}

export interface ProjectSummary {
  project_id: string;
  avg_rank: number | null;
  /** Negative means better. */
  avg_change: number | null;
  last_scan_at: string | null;
  next_run_at: string | null;
}

export interface GridPoint extends Coordinates {
  row: number;
  col: number;
}

export interface Scan {
  id: string;
  project_id: string;
  keyword: string;
  status: ScanStatus;
  total_points: number;
  completed_points: number;
  grid_spacing_meters: number | null;
  started_at: string | null;
  completed_at: string | null;
}

export interface ScanHistoryRow extends Scan {
  avg_rank: number | null;
  found_pct: number | null;
  result_points: number | null;
  found_points: number | null;
  top3_pct: number | null;
  /** The mean rank with a point where the business was not found counting as 20. */
  avg_rank_all: number | null;
  best_rank: number | null;
  cost_usd: number | null;
  source: ScanType;
  origin: "gui" | "schedule" | "mcp" | null;
}

/** Money spent on a scan, which stays with the project after the scan is deleted. */
export interface ProjectSpend {
  scan_id: string | null;
  spent_at: string;
  cost_usd: number;
}

export interface ProjectDashboard {
  scans: ScanHistoryRow[];
  /** `total_cost_usd` counts deleted scans too. */
  stats: { total_scans: number; keywords_tracked: number; total_cost_usd: number };
  /** Oldest first. */
  spend: ProjectSpend[];
}

export interface BusinessResult {
  name: string;
  rating: number | null;
  review_count: number | null;
  place_id: string | null;
  place_url: string | null;
  domain: string | null;
  address: string | null;
  latitude: number | null;
  longitude: number | null;
  category: string | null;
}

export interface ScanResult extends Coordinates {
  id: string;
  scan_id: string;
  rank: number | null;
  found: boolean;
  /** Only the first five in a progress event. */
  top_results: BusinessResult[];
  error: string | null;
  scanned_at: string;
  is_center: boolean;
}

export interface PointRank {
  /** The point's position among the scan's stored results. */
  point_index: number;
  rank: number;
}

export interface CompetitorSummary {
  key: string;
  name: string;
  is_target: boolean;
  presence_count: number;
  total_points: number;
  presence_pct: number;
  avg_rank: number | null;
  best_rank: number | null;
  worst_rank: number | null;
  avg_rating: number | null;
  avg_review_count: number | null;
  category: string | null;
  place_url: string | null;
  domain: string | null;
  latitude: number | null;
  longitude: number | null;
  point_ranks: PointRank[];
  /** The names of its listings that have no place id: such a listing with one of these names is this business. */
  names_without_place_id: string[];
}

export interface ScanCompetitors {
  scan_id: string;
  total_points: number;
  top_results_cap: number;
  benchmark: {
    top3_avg_rating: number | null;
    top3_avg_review_count: number | null;
    target_avg_rating: number | null;
    target_avg_review_count: number | null;
  };
  competitors: CompetitorSummary[];
}

export interface ScanProgress {
  scan_id: string;
  project_id: string;
  keyword: string;
  completed: number;
  total: number;
  current_result: ScanResult | null;
  status: ScanStatus;
  message?: string;
}

export interface ScanQueueEvent {
  scan_id: string;
  project_id: string;
  keyword: string;
  queue_position: number;
}

export interface ScanNotice {
  scan_id: string;
  project_id: string;
  reason: string;
}

export interface DailyScanInfo {
  today_count: number;
  soft_limit: number;
  guardrail_active: boolean;
  health: "green" | "yellow" | "red";
}

export interface Schedule {
  id: string;
  project_id: string;
  frequency: ScheduleFrequency;
  /** 0 is Sunday. */
  day_of_week: number | null;
  day_of_month: number | null;
  /** "HH:MM", local time. */
  time_of_day: string;
  enabled: boolean;
  scan_all_keywords: boolean;
  selected_keywords: string[] | null;
  /** Null follows the settings, as does a null `api_mode`. */
  scan_type: ScanType | null;
  api_mode: ApiMode | null;
  last_run_at: string | null;
  next_run_at: string | null;
  created_at: string;
}

/** A schedule that fell due has been moved on to its next run. */
export interface ScheduleAdvance {
  schedule_id: string;
  project_id: string;
  next_run_at: string;
}

export interface MissedScheduleInfo {
  schedule_id: string;
  project_id: string;
  project_name: string;
  scheduled_at: string | null;
  keyword_count: number;
  local: boolean;
}

export interface AppSettings {
  chrome_path: string | null;
  download_path: string | null;
  default_grid_size: number;
  default_grid_spacing: number;
  min_delay_ms: number;
  max_delay_ms: number;
  concurrency: number;
  map_theme: string;
  auto_export_image: boolean;
  ignore_sponsored: boolean;
  default_grid_shape: GridShape;
  mcp_token: string | null;
  close_action: CloseAction;
  dataforseo_enabled: boolean;
  dataforseo_mode: ApiMode;
  keep_last_scans_per_keyword: number;
  map_logo_mode: MapLogoMode;
  white_label_logo: string | null;
  report_contact_name: string | null;
  report_contact_phone: string | null;
  report_contact_url: string | null;
  dataforseo_monthly_cap_usd: number | null;
  notify_scan_finished: boolean;
  missed_schedule_action: MissedScheduleAction;
  date_format: string;
  time_format: string;
  distance_unit: string;
  week_start: string;
}

export interface ExportFolderInfo {
  path: string;
  is_default: boolean;
  default_path: string;
}

export interface DataforseoConfigInfo {
  enabled: boolean;
  mode: ApiMode;
  login: string | null;
  has_password: boolean;
}

export interface DataforseoTestResult {
  ok: boolean;
  message: string;
  balance: number | null;
}

export interface SpendSummary {
  total_usd: number;
  month_usd: number;
  last_scan_usd: number | null;
  scan_count: number;
  mode: ApiMode;
  enabled: boolean;
}

export interface GeocodeResult extends Coordinates {
  display_name: string;
}

export interface MapsListing extends Coordinates {
  business_name: string | null;
  address: string | null;
}

export interface LogEntry {
  id: string;
  timestamp: string;
  category: LogCategory;
  severity: LogSeverity;
  event_type: string;
  description: string;
  /** The text of a JSON object. */
  details: string | null;
}

export interface McpTokenInfo {
  token: string | null;
  endpoint: string;
  port: number;
  running: boolean;
  last_error: string | null;
}

export interface McpClientConfig {
  id: string;
  name: string;
  config_path: string;
  snippet: string;
  format: string;
  merge_note: string;
}

export interface McpSkillInfo {
  id: string;
  title: string;
  summary: string;
  kind: "operational" | "analyst";
}

export interface ReportCaptureRequest {
  request_id: string;
  report_id: string | null;
  scan_id: string;
  /** Null asks for the project's own ranks. */
  place_id: string | null;
  point_ranks: PointRank[];
  business_name: string | null;
  /** Below 0 asks for the wide framing. */
  zoom_offset: number;
}
