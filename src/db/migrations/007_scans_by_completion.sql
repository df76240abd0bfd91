-- A project's completed scans, newest last, with what the projects page reads of each, so that the newest scans
-- of all its keywords are read from a few pages side by side rather than from one page of each keyword and one
-- of each scan. `status` is there too, so that a query that names it reads nothing but the index.
CREATE INDEX scans_by_completion
ON scans (project_id, completed_at, id, keyword, completed_points, result_points, ranked_points, rank_sum, status)
WHERE status = 'completed';
