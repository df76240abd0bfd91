-- A point that was never searched (the map service turned the search away, or it failed before anything was
-- listed) says nothing of the business's rank, so the totals count only the points that were searched: a scan
-- none of whose points were has no figures, rather than a rank of 20 at each of them. Such a point is never found
-- and has no rank, so only the count of points changes. A point that failed part way keeps what was listed, and
-- counts.
DROP TRIGGER scan_point_counted;
CREATE TRIGGER scan_point_counted AFTER INSERT ON scan_results
BEGIN
    UPDATE scans
    SET result_points = result_points + (new.error IS NULL OR new.found OR IFNULL(length(new.listing_places), 0) > 0
                                         OR length(new.top_results) > 2),
        found_points = found_points + new.found,
        top3_points = top3_points + IFNULL(new.rank BETWEEN 1 AND 3, 0),
        ranked_points = ranked_points + (new.rank IS NOT NULL), rank_sum = rank_sum + IFNULL(new.rank, 0),
        best_rank = MIN(IFNULL(best_rank, new.rank), IFNULL(new.rank, best_rank))
    WHERE id = new.scan_id AND result_points IS NOT NULL;

    UPDATE scans
    SET (result_points, found_points, top3_points, ranked_points, rank_sum, best_rank) =
        (SELECT SUM(error IS NULL OR found OR IFNULL(length(listing_places), 0) > 0 OR length(top_results) > 2),
                SUM(found), IFNULL(SUM(rank BETWEEN 1 AND 3), 0), COUNT(rank), IFNULL(SUM(rank), 0), MIN(rank)
         FROM scan_results WHERE scan_id = new.scan_id)
    WHERE id = new.scan_id AND result_points IS NULL;
END;

CREATE TEMPORARY TABLE unsearched AS
SELECT scan_id, COUNT(*) AS points FROM scan_results
WHERE error IS NOT NULL AND NOT found AND IFNULL(length(listing_places), 0) = 0 AND length(top_results) <= 2
GROUP BY scan_id;
UPDATE scans SET result_points = result_points - (SELECT points FROM unsearched WHERE scan_id = scans.id)
WHERE result_points IS NOT NULL AND id IN (SELECT scan_id FROM unsearched);
DROP TABLE unsearched;
