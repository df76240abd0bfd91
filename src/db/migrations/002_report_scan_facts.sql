-- A report keeps what its copy says of its scan, so that it still reads whole once the scan is deleted.
ALTER TABLE reports ADD COLUMN scan_keyword TEXT;
ALTER TABLE reports ADD COLUMN grid_spacing_meters REAL;
ALTER TABLE reports ADD COLUMN scan_completed_at TEXT;

UPDATE reports
SET scan_keyword = (SELECT keyword FROM scans WHERE scans.id = reports.scan_id),
    grid_spacing_meters = (SELECT grid_spacing_meters FROM scans WHERE scans.id = reports.scan_id),
    scan_completed_at = (SELECT completed_at FROM scans WHERE scans.id = reports.scan_id);

-- Where the scan is gone already, the map section still names the keyword: "grid scan for 'plumber'".
UPDATE reports
SET scan_keyword = substr(json_extract(sections_json, '$.map_visibility.source'), 16,
                          length(json_extract(sections_json, '$.map_visibility.source')) - 16)
WHERE scan_keyword IS NULL AND json_valid(sections_json)
  AND json_extract(sections_json, '$.map_visibility.source') LIKE 'grid scan for ''%''';
