-- Finds each keyword's newest completed scans without reading all of a project's scans.
CREATE INDEX scans_by_keyword ON scans (project_id, keyword, completed_at, id) WHERE status = 'completed';
