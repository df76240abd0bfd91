-- The money spent on a scan stays with its project after the scan is deleted.
ALTER TABLE api_usage ADD COLUMN project_id TEXT;
UPDATE api_usage SET project_id = (SELECT project_id FROM scans WHERE scans.id = api_usage.scan_id);
CREATE INDEX api_usage_by_project ON api_usage (project_id, created_at);
