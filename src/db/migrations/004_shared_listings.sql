-- A business as a point listed it, stored once for all the points of all the scans that listed it alike.
-- `listing` is the JSON text of its record, so a renamed business or a changed rating is a row of its own;
-- `digest` is a hash of that text to find it by, and `uses` the number of scans whose list holds it.
CREATE TABLE listings (
    id      INTEGER PRIMARY KEY,
    digest  INTEGER NOT NULL,
    listing TEXT NOT NULL,
    uses    INTEGER NOT NULL
);
CREATE INDEX listings_by_digest ON listings (digest);

-- Each scan's listings, as a JSON array of ids in the order in which its points first listed them.
CREATE TABLE scan_listings (
    scan_id     TEXT PRIMARY KEY REFERENCES scans (id) ON DELETE CASCADE,
    listing_ids TEXT NOT NULL
);

-- A listing goes with the last scan that held it.
CREATE TRIGGER scan_listings_released AFTER DELETE ON scan_listings
BEGIN
    UPDATE listings SET uses = uses - 1 WHERE id IN (SELECT value FROM json_each(old.listing_ids));
    DELETE FROM listings WHERE uses <= 0 AND id IN (SELECT value FROM json_each(old.listing_ids));
END;

-- A point's listings, first listed first, as places in its scan's list: unsigned LEB128 numbers. A point
-- stored before this has none, and keeps its listings as JSON in top_results, which is empty otherwise.
ALTER TABLE scan_results ADD COLUMN listing_places BLOB;

-- Those older points are converted in the background, in batches of rows in rowid order. Rows after
-- `last_legacy` were stored with places already. The row goes when all are done.
CREATE TABLE listing_conversion (
    converted_to INTEGER NOT NULL,
    last_legacy  INTEGER NOT NULL
);
INSERT INTO listing_conversion
SELECT 0, last FROM (SELECT MAX(rowid) AS last FROM scan_results) WHERE last IS NOT NULL;
