-- Times are RFC 3339 text in UTC and compare as text. Lists are JSON text.

CREATE TABLE projects (
    id                  TEXT PRIMARY KEY,
    name                TEXT NOT NULL,
    business_name       TEXT NOT NULL,
    address             TEXT,
    latitude            REAL NOT NULL,
    longitude           REAL NOT NULL,
    keywords            TEXT NOT NULL,
    grid_size           INTEGER NOT NULL,
    grid_spacing_meters REAL NOT NULL,
    grid_shape          TEXT NOT NULL,
    last_scan_ranks     TEXT,
    kind                TEXT NOT NULL,
    created_at          TEXT NOT NULL,
    updated_at          TEXT NOT NULL
);

CREATE TABLE scans (
    id                  TEXT PRIMARY KEY,
    project_id          TEXT NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    keyword             TEXT NOT NULL,
    status              TEXT NOT NULL,
    total_points        INTEGER NOT NULL,
    completed_points    INTEGER NOT NULL,
    grid_spacing_meters REAL,
    started_at          TEXT,
    completed_at        TEXT,
    cost_usd            REAL
);
CREATE INDEX scans_by_project ON scans (project_id, completed_at, started_at, id);

CREATE TABLE scan_results (
    id          TEXT PRIMARY KEY,
    scan_id     TEXT NOT NULL REFERENCES scans (id) ON DELETE CASCADE,
    latitude    REAL NOT NULL,
    longitude   REAL NOT NULL,
    rank        INTEGER,
    found       INTEGER NOT NULL,
    error       TEXT,
    scanned_at  TEXT NOT NULL,
    is_center   INTEGER NOT NULL,
    top_results TEXT NOT NULL
);
-- Holds all that the statistics need, so that they never touch the bulky listings.
CREATE INDEX scan_result_ranks ON scan_results (scan_id, rank, found);

CREATE TABLE schedules (
    id                TEXT PRIMARY KEY,
    project_id        TEXT NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    frequency         TEXT NOT NULL,
    day_of_week       INTEGER,
    day_of_month      INTEGER,
    time_of_day       TEXT NOT NULL,
    enabled           INTEGER NOT NULL,
    scan_all_keywords INTEGER NOT NULL,
    selected_keywords TEXT,
    scan_type         TEXT,
    api_mode          TEXT,
    last_run_at       TEXT,
    next_run_at       TEXT,
    created_at        TEXT NOT NULL
);
CREATE INDEX schedules_by_project ON schedules (project_id);

-- scan_id is no foreign key: a report outlives its scan.
CREATE TABLE reports (
    id            TEXT PRIMARY KEY,
    kind          TEXT NOT NULL,
    project_id    TEXT NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
    scan_id       TEXT NOT NULL,
    place_id      TEXT NOT NULL,
    business_name TEXT NOT NULL,
    status        TEXT NOT NULL,
    error         TEXT,
    created_at    TEXT NOT NULL,
    updated_at    TEXT NOT NULL,
    score_version INTEGER,
    score_json    TEXT,
    sections_json TEXT,
    extra_json    TEXT
);
CREATE INDEX reports_by_project ON reports (project_id, created_at);
CREATE INDEX reports_by_scan ON reports (scan_id, place_id);

-- The two ledgers outlive their scans too: deleting a scan gives back neither the day's allowance nor money.
CREATE TABLE scan_usage (
    scan_id   TEXT PRIMARY KEY,
    scan_date TEXT NOT NULL, -- local, YYYY-MM-DD
    origin    TEXT NOT NULL
);
CREATE INDEX scan_usage_by_date ON scan_usage (scan_date);

CREATE TABLE api_usage (
    id         INTEGER PRIMARY KEY,
    created_at TEXT NOT NULL,
    provider   TEXT NOT NULL,
    mode       TEXT NOT NULL,
    scan_id    TEXT,
    points     INTEGER NOT NULL,
    cost_usd   REAL NOT NULL
);
CREATE INDEX api_usage_by_scan ON api_usage (scan_id);

CREATE TABLE system_logs (
    id          TEXT PRIMARY KEY,
    timestamp   TEXT NOT NULL,
    category    TEXT NOT NULL,
    severity    TEXT NOT NULL,
    event_type  TEXT NOT NULL,
    description TEXT NOT NULL,
    details     TEXT
);
CREATE INDEX system_logs_by_time ON system_logs (timestamp);

CREATE TABLE settings (
    id                          INTEGER PRIMARY KEY CHECK (id = 1),
    chrome_path                 TEXT,
    download_path               TEXT,
    default_grid_size           INTEGER NOT NULL DEFAULT 7,
    default_grid_spacing        REAL NOT NULL DEFAULT 1000,
    min_delay_ms                INTEGER NOT NULL DEFAULT 2000,
    max_delay_ms                INTEGER NOT NULL DEFAULT 5000,
    concurrency                 INTEGER NOT NULL DEFAULT 1,
    map_theme                   TEXT NOT NULL DEFAULT 'dark',
    auto_export_image           INTEGER NOT NULL DEFAULT 0,
    ignore_sponsored            INTEGER NOT NULL DEFAULT 1,
    default_grid_shape          TEXT NOT NULL DEFAULT 'square',
    mcp_token                   TEXT,
    close_action                TEXT NOT NULL DEFAULT 'ask',
    dataforseo_enabled          INTEGER NOT NULL DEFAULT 0,
    dataforseo_mode             TEXT NOT NULL DEFAULT 'live',
    keep_last_scans_per_keyword INTEGER NOT NULL DEFAULT 0,
    map_logo_mode               TEXT NOT NULL DEFAULT 'default',
    white_label_logo            TEXT,
    report_contact_name         TEXT,
    report_contact_phone        TEXT,
    report_contact_url          TEXT,
    dataforseo_monthly_cap_usd  REAL,
    notify_scan_finished        INTEGER NOT NULL DEFAULT 1,
    missed_schedule_action      TEXT NOT NULL DEFAULT 'ask',
    date_format                 TEXT NOT NULL DEFAULT 'system',
    time_format                 TEXT NOT NULL DEFAULT 'system',
    distance_unit               TEXT NOT NULL DEFAULT 'metric',
    week_start                  TEXT NOT NULL DEFAULT 'sunday',
    -- Only ever read: start-up moves what it finds here to the keychain.
    dataforseo_login            TEXT,
    dataforseo_password         TEXT
);
INSERT INTO settings (id) VALUES (1);
