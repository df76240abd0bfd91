import type * as records from "./records";

/** Every command that the page invokes, written as a function from its argument object to its answer. */
export interface Commands {
  create_project(args: { input: records.CreateProjectInput }): records.Project;
  get_projects(): records.Project[];
  get_project(args: { id: string }): records.Project | null;
  get_project_summaries(): records.ProjectSummary[];
  get_project_dashboard(args: { projectId: string }): records.ProjectDashboard;
  update_project(args: { project: records.Project }): records.Project;
  delete_project(args: { id: string }): null;
  geocode_address(args: { address: string }): records.GeocodeResult;
  import_maps_listing(args: { url: string }): records.MapsListing;
  preview_grid(
    args: records.Coordinates & { gridSize: number; gridSpacingMeters: number; gridShape: records.GridShape },
  ): records.GridPoint[];

  start_scan(args: { projectId: string; keyword: string }): string;
  cancel_scan(args: { scanId: string }): null;
  cancel_queued_scan(args: { scanId: string }): null;
  delete_scan(args: { scanId: string }): null;
  get_scan(args: { scanId: string }): records.Scan | null;
  get_project_scans(args: { projectId: string }): records.Scan[];
  get_scan_results(args: { scanId: string }): records.ScanResult[];
  get_scan_competitors(args: { projectId: string; scanId: string }): records.ScanCompetitors;
  get_daily_scan_info(): records.DailyScanInfo;

  create_schedule(args: { schedule: records.Schedule }): records.Schedule;
  get_schedules(): records.Schedule[];
  get_project_schedules(args: { projectId: string }): records.Schedule[];
  update_schedule(args: { schedule: records.Schedule }): null;
  delete_schedule(args: { scheduleId: string }): null;
  run_schedule_now(args: { scheduleId: string }): null;
  get_missed_schedules(): records.MissedScheduleInfo[];
  run_missed_schedules(args: { scheduleIds: string[] }): number;
  dismiss_missed_schedules(): number;

  get_settings(): records.AppSettings;
  update_settings(args: { settings: records.AppSettings }): records.AppSettings;
  pick_white_label_logo(): string | null;
  detect_chrome_path(): string | null;
  get_dataforseo_config(): records.DataforseoConfigInfo;
  set_dataforseo_credentials(args: { login: string; password: string }): null;
  test_dataforseo(): records.DataforseoTestResult;
  get_spend_summary(): records.SpendSummary;

  save_scan_image(args: { scanId: string; pngBase64: string; variant: string | null }): string;
  save_project_csv(args: { projectId: string; csv: string }): string;
  save_log_export(args: { text: string }): string;
  get_export_folder(): records.ExportFolderInfo;
  pick_export_folder(): string | null;
  open_export_folder(): null;
  reveal_export(args: { path: string }): null;
  export_database_backup(): string;
  get_database_path(): string;
  resolve_report_asset(args: {
    requestId: string;
    pngBase64: string;
    tiles: records.TileStatus;
    theme: string;
    zoom: string;
  }): null;

  get_logs(args: {
    category?: records.LogCategory;
    severity?: records.LogSeverity;
    search?: string;
    limit?: number;
    offset?: number;
  }): records.LogEntry[];
  clear_logs(): null;

  get_mcp_info(): records.McpTokenInfo;
  rotate_mcp_token(): string;
  get_mcp_client_configs(): records.McpClientConfig[];
  get_setup_prompt(): { prompt: string };
  list_mcp_skills(): records.McpSkillInfo[];
  get_mcp_skill_markdown(): string;
  get_mcp_analyst_skill(args: { name: string }): string;

  hide_to_tray(): null;
  quit_app(): null;
  get_close_action(): records.CloseAction;
  set_close_action(args: { action: records.CloseAction }): null;
  get_autostart(): boolean;
  set_autostart(args: { enabled: boolean }): boolean;

  "plugin:app|version"(): string;
  "plugin:opener|open_url"(args: { url: string }): null;
  "plugin:webview|set_webview_zoom"(args: { value: number }): null;
  "plugin:store|load"(args: { path: string }): number;
  "plugin:store|get"(args: { rid: number; key: string }): unknown;
  "plugin:store|set"(args: { rid: number; key: string; value: unknown }): null;
  "plugin:store|save"(args: { rid: number }): null;
}

/** Every event that the page listens to, with its payload. */
export interface Events {
  "scan-progress": records.ScanProgress;
  "scan-queued": records.ScanQueueEvent;
  "scan-dequeued": records.ScanQueueEvent;
  "scan-notice": records.ScanNotice;
  "missed-schedules": records.MissedScheduleInfo[];
  "schedule-advanced": records.ScheduleAdvance;
  "close-requested": null;
  "report-asset-request": records.ReportCaptureRequest;
}
