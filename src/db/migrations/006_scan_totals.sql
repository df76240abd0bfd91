-- What a scan's points add up to, so that a history reads one row for each scan rather than all its points:
-- how many there are, found the business, ranked it 1 to 3, and ranked it at all, the sum of those ranks and
-- the smallest. None while the scan has no point, and for a scan stored before this until it is totalled.
ALTER TABLE scans ADD COLUMN result_points INTEGER;
ALTER TABLE scans ADD COLUMN found_points INTEGER;
ALTER TABLE scans ADD COLUMN top3_points INTEGER;
ALTER TABLE scans ADD COLUMN ranked_points INTEGER;
ALTER TABLE scans ADD COLUMN rank_sum INTEGER;
ALTER TABLE scans ADD COLUMN best_rank INTEGER;
-- Those that are not totalled are few once the scans from before are.
CREATE INDEX scans_untotalled ON scans (project_id) WHERE result_points IS NULL;

-- A point is counted as it is stored. Points are never changed, nor deleted but with their scan, so the
-- totals stay what the points add up to; a scan without totals is totalled in full by its next point.
CREATE TRIGGER scan_point_counted AFTER INSERT ON scan_results
BEGIN
    UPDATE scans
    SET result_points = result_points + 1, found_points = found_points + new.found,
        top3_points = top3_points + IFNULL(new.rank BETWEEN 1 AND 3, 0),
        ranked_points = ranked_points + (new.rank IS NOT NULL), rank_sum = rank_sum + IFNULL(new.rank, 0),
        best_rank = MIN(IFNULL(best_rank, new.rank), IFNULL(new.rank, best_rank))
    WHERE id = new.scan_id AND result_points IS NOT NULL;

    UPDATE scans
    SET (result_points, found_points, top3_points, ranked_points, rank_sum, best_rank) =
        (SELECT COUNT(*), SUM(found), IFNULL(SUM(rank BETWEEN 1 AND 3), 0), COUNT(rank), IFNULL(SUM(rank), 0),
                MIN(rank)
         FROM scan_results WHERE scan_id = new.scan_id)
    WHERE id = new.scan_id AND result_points IS NULL;
END;

-- The scans stored before this are totalled in the background, in batches of rows in rowid order; until
-- then their points are added up when they are read. The row goes when all are done.
CREATE TABLE scan_totals_filling (
    filled_to INTEGER NOT NULL,
    last_scan INTEGER NOT NULL
);
INSERT INTO scan_totals_filling
SELECT 0, last FROM (SELECT MAX(rowid) AS last FROM scans) WHERE last IS NOT NULL;
