// A point's listings are kept apart from the point: a scan's points list a few dozen businesses between them,
// and the same ones again week after week, so each listing is stored once and a point names its listings by
// their places in the scan's list of them.

#include <algorithm>
#include <map>
#include <unordered_map>

#include "base/text.h"
#include "db/connection.h"

namespace korvalune {
namespace {

// One row of scan_results before its listings are looked up. Listing is BusinessResult where the
// caller wants parsed listings, and WrittenJson where it wants their JSON text. At most one of
// places and legacy_listings is set, because the queries hand out top_results only where
// listing_places is NULL.
template <class Listing>
struct StoredPoint {
    BasicScanResult<Listing> result;
    std::optional<Blob> places;
    /// The listings of a point stored before places, as it kept them.
    std::optional<std::vector<BusinessResult>> legacy_listings;
};

// Follows the column order of select_points. The scan's id is not among the columns;
// read_scan_results fills it in.
template <class Listing>
void read_point(Row& row, StoredPoint<Listing>& point) {
    BasicScanResult<Listing>& result = point.result;
    row.read(result.id, result.latitude, result.longitude, result.rank, result.found, result.error,
             result.scanned_at, result.is_center, point.places, point.legacy_listings);
}

// The listings stay text here, so that a point whose listings don't parse can be skipped alone and
// doesn't fail the whole batch.
struct LegacyPoint {
    int64_t rowid = 0;
    std::string scan_id;
    std::string listings;
};

void read_legacy_point(Row& row, LegacyPoint& point) {
    row.read(point.rowid, point.scan_id, point.listings);
}

// The rowids still to convert lie above converted_to and go up to last_legacy, that one included.
struct ConversionProgress {
    int64_t converted_to = 0;
    int64_t last_legacy = 0;
};

void read_progress(Row& row, ConversionProgress& progress) {
    row.read(progress.converted_to, progress.last_legacy);
}

[[noreturn]] void unreadable(std::string_view why) {
    throw std::runtime_error(fmt::format("stored listings are unreadable: {}", why));
}

// Writes each place seven bits to a byte, lowest bits first, with the high bit set on each byte
// but the last. Place 5 is the single byte 05. Place 300 is AC 02: its low seven bits are 2C,
// which the high bit makes AC, and 300 >> 7 leaves 2. Places below 128 thus take one byte, and the
// blob needs no count or separators.
Blob encode_places(const std::vector<uint32_t>& places) {
    Blob blob;
    for (uint32_t place : places) {
        for (; place >= 0x80; place >>= 7) {
            blob.bytes += static_cast<char>((place & 0x7f) | 0x80);
        }
        blob.bytes += static_cast<char>(place);
    }
    return blob;
}

// Reverses encode_places and keeps the order: AC 02 gives 2C | (2 << 7), which is 300.
std::vector<uint32_t> decode_places(std::string_view bytes) {
    std::vector<uint32_t> places;
    uint64_t place = 0;
    int shift = 0;
    for (const unsigned char byte : bytes) {
        place |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) != 0) {
            shift += 7;
            // A 32-bit place takes five bytes at most, with shifts of 0, 7, 14, 21 and 28, so a
            // fifth byte that announces a sixth can't come from encode_places.
            if (shift > 28) unreadable("a place is too long");
            continue;
        }
        places.push_back(static_cast<uint32_t>(place));
        place = 0;
        shift = 0;
    }
    // The shift is back at 0 after each finished place; anything else means that the last byte
    // announced one more.
    if (shift != 0) unreadable("the last place is cut short");
    return places;
}

/// One scan's list of listings, as its points name them. Changes are written by `store`.
class ScanListings {
public:
    // Loads the list that earlier saves left, so that new listings are numbered after it. A scan
    // without a row starts with an empty list.
    ScanListings(Connection& db, std::string scan_id) : db_(db), scan_id_(std::move(scan_id)) {
        const auto stored = db_.first(read_value<std::vector<int64_t>>,
                                      "SELECT listing_ids FROM scan_listings WHERE scan_id = ?1", scan_id_);
        if (!stored) return;
        ids_ = *stored;
        stored_ = ids_.size();
        for (size_t place = 0; place < ids_.size(); ++place) {
            places_.emplace(ids_[place], static_cast<uint32_t>(place));
        }
    }

    /// Adds those that are new to the list.
    std::vector<uint32_t> places_of(const std::vector<BusinessResult>& listings) {
        std::vector<uint32_t> places;
        places.reserve(listings.size());
        for (const BusinessResult& listing : listings) {
            const int64_t id = listing_id(to_json_text(listing));
            // A listing that is known keeps its place, and a new one gets the next. With ids 40
            // and 41 in the list, listing 41 gives place 1, and a new listing 57 gives place 2 and
            // is appended. Nothing may be inserted before the end or removed, since points already
            // stored name their listings by position.
            const auto [entry, added] = places_.try_emplace(id, static_cast<uint32_t>(ids_.size()));
            if (added) ids_.push_back(id);
            places.push_back(entry->second);
        }
        return places;
    }

    void store() {
        if (ids_.size() == stored_) return;
        // Only the ids past stored_ are new to this scan, so uses goes up once for a scan that
        // lists the listing, however many of its points do.
        for (size_t place = stored_; place < ids_.size(); ++place) {
            db_.execute("UPDATE listings SET uses = uses + 1 WHERE id = ?1", ids_[place]);
        }
        // The first save of a scan makes its row; a later one replaces the list with the longer
        // one.
        db_.execute(R"sql(
            INSERT INTO scan_listings (scan_id, listing_ids) VALUES (?1, ?2)
            ON CONFLICT (scan_id) DO UPDATE SET listing_ids = excluded.listing_ids)sql",
                    scan_id_, ids_);
        // Makes a second call without new listings do nothing, so no use is counted twice.
        stored_ = ids_.size();
    }

private:
    /// The row of a listing with this text, which is made if there is none.
    int64_t listing_id(const std::string& text) {
        const int64_t digest = listing_digest(text);
        // The digest narrows the search, but two texts can share one, so the text itself is
        // compared as well. A new row starts with no uses; store adds the one of this scan.
        const auto id = db_.first(read_value<int64_t>,
                                  "SELECT id FROM listings WHERE digest = ?1 AND listing = ?2", digest, text);
        if (id) return *id;
        return db_.one(read_value<int64_t>,
                       "INSERT INTO listings (digest, listing, uses) VALUES (?1, ?2, 0) RETURNING id", digest,
                       text);
    }

    Connection& db_;
    std::string scan_id_;
    // The index of an id in this vector is its place.
    std::vector<int64_t> ids_;
    // How many of ids_ the database already has; those after them wait for store.
    size_t stored_ = 0;
    // The reverse of ids_, from a listing's id to its place.
    std::unordered_map<int64_t, uint32_t> places_;
};

/// A listing that a point stored before places held.
template <class Listing>
Listing from_legacy(BusinessResult listing) {
    // The old form was parsed when the row was read, so a caller that wants text gets it written
    // out again.
    if constexpr (std::same_as<Listing, WrittenJson>) {
        return WrittenJson(to_json_text(listing));
    } else {
        return listing;
    }
}

template <class Listing>
Listing from_stored_text(std::string text) {
    // Text is passed on without parsing it, which is what makes WrittenJson the cheaper choice for
    // a caller that only hands it on.
    if constexpr (std::same_as<Listing, WrittenJson>) {
        return WrittenJson(std::move(text));
    } else {
        Result<BusinessResult> listing = from_json_text<BusinessResult>(text);
        if (!listing) unreadable(listing.error());
        return std::move(*listing);
    }
}

struct StoredListing {
    int64_t id = 0;
    std::string text;
};

void read_stored_listing(Row& row, StoredListing& listing) {
    row.read(listing.id, listing.text);
}

/// The lists of the scans that one read looks at. The scans of one project list mostly the same listings,
/// week after week and keyword after keyword, so each listing is read and parsed only the first time.
template <class Listing>
class ScanListingReader {
public:
    explicit ScanListingReader(Connection& db) : db_(db) {}

    /// The scan's list, in its order.
    std::vector<std::shared_ptr<const Listing>> listings_of(const std::string& scan_id) {
        const auto ids = db_.first(read_value<std::vector<int64_t>>,
                                   "SELECT listing_ids FROM scan_listings WHERE scan_id = ?1", scan_id);
        // A point that names a place in such a scan is then refused by the check against the
        // list's size.
        if (!ids) return {};
        read_unread(*ids);
        std::vector<std::shared_ptr<const Listing>> listings;
        listings.reserve(ids->size());
        for (const int64_t id : *ids) {
            const auto found = read_.find(id);
            // The query in read_unread simply returns no row for an id that is gone, so the gap
            // shows only here. Skipping it would shift the places of the listings after it.
            if (found == read_.end()) unreadable("a listing is missing");
            listings.push_back(found->second);
        }
        return listings;
    }

private:
    void read_unread(const std::vector<int64_t>& ids) {
        std::vector<int64_t> unread;
        for (const int64_t id : ids) {
            if (!read_.contains(id)) unread.push_back(id);
        }
        if (unread.empty()) return;
        // The ids are passed as one JSON array, which json_each unfolds, so the statement is the
        // same for any number of them. The order of the rows doesn't matter, as listings_of goes
        // by the scan's ids.
        for (StoredListing& listing : db_.all(read_stored_listing, R"sql(
                 SELECT id, listing FROM listings WHERE id IN (SELECT value FROM json_each(?1)))sql",
                                              unread)) {
            read_.try_emplace(listing.id, std::make_shared<const Listing>(
                                              from_stored_text<Listing>(std::move(listing.text))));
        }
    }

    Connection& db_;
    // By listing id. The pointers are shared, so that the lists of several scans can hold the same
    // parsed listing and keep it after the reader is gone.
    std::unordered_map<int64_t, std::shared_ptr<const Listing>> read_;
};

// Gives a point copies of its own, since other points may name the same listings.
template <class Listing>
std::vector<Listing> listings_at(const std::vector<std::shared_ptr<const Listing>>& scan_listings,
                                 const Blob& places) {
    std::vector<Listing> listings;
    for (const uint32_t place : decode_places(places.bytes)) {
        if (place >= scan_listings.size()) unreadable("a point names a listing that its scan lacks");
        listings.push_back(*scan_listings[place]);
    }
    return listings;
}

/// What a point lists, and its id, by which the points are ordered: all that counting businesses needs.
void read_point_places(Row& row, StoredPoint<BusinessResult>& point) {
    row.read(point.result.id, point.result.found, point.result.error, point.places, point.legacy_listings);
}

// For a point with places, IIF gives NULL in place of top_results, so there are no old listings to
// parse. The column order is that of read_point.
const std::string select_points = R"sql(
    SELECT id, latitude, longitude, rank, found, error, scanned_at, is_center, listing_places,
           IIF(listing_places IS NULL, top_results, NULL) AS top_results
    FROM scan_results WHERE scan_id = ?1)sql";

// Leaves out what counting doesn't need; the order is that of read_point_places.
const std::string select_point_places = R"sql(
    SELECT id, found, error, listing_places, IIF(listing_places IS NULL, top_results, NULL) AS top_results
    FROM scan_results WHERE scan_id = ?1)sql";

/// Sorted here, in the same byte order, as SQLite would sort them in a temporary tree.
template <class Listing>
std::vector<StoredPoint<Listing>> read_stored_points(Connection& db, const std::string& scan_id,
                                                     void (*read)(Row&, StoredPoint<Listing>&),
                                                     const std::string& sql) {
    std::vector<StoredPoint<Listing>> points = db.all(read, sql, scan_id);
    // The projection returns a reference, so that comparing two points doesn't copy their ids.
    std::ranges::sort(
        points, {}, [](const StoredPoint<Listing>& point) -> auto& { return point.result.id; });
    return points;
}

template <class Listing>
std::vector<BasicScanResult<Listing>> read_scan_results(Connection& db, const std::string& scan_id) {
    std::vector<StoredPoint<Listing>> points =
        read_stored_points<Listing>(db, scan_id, read_point<Listing>, select_points);
    std::optional<std::vector<std::shared_ptr<const Listing>>> scan_listings;
    std::vector<BasicScanResult<Listing>> results;
    results.reserve(points.size());
    for (StoredPoint<Listing>& point : points) {
        if (point.places) {
            // Read at the first point that needs it, then kept for the rest; a scan that has only
            // points of the old form doesn't ask for a list.
            if (!scan_listings) scan_listings = ScanListingReader<Listing>(db).listings_of(scan_id);
            point.result.top_results = listings_at(*scan_listings, *point.places);
        } else if (point.legacy_listings) {
            for (BusinessResult& listing : *point.legacy_listings) {
                point.result.top_results.push_back(from_legacy<Listing>(std::move(listing)));
            }
        }
        point.result.scan_id = scan_id;
        results.push_back(std::move(point.result));
    }
    return results;
}

/// A point stored before places had listings of its own, which join the end of the list.
ScanListingPlaces read_scan_listing_places(ScanListingReader<BusinessResult>& reader, Connection& db,
                                           const std::string& scan_id) {
    std::vector<StoredPoint<BusinessResult>> points =
        read_stored_points<BusinessResult>(db, scan_id, read_point_places, select_point_places);
    const bool names_places = std::ranges::any_of(
        points, [](const StoredPoint<BusinessResult>& point) { return point.places.has_value(); });
    ScanListingPlaces scan;
    // Has to come before the loop below, which appends to this list: the stored listings must sit
    // at the front for the stored places to fit.
    if (names_places) scan.listings = reader.listings_of(scan_id);
    // Stored places are checked against this fixed size, not the growing one. With 30 stored
    // listings, an old point with three of its own gets places 30, 31 and 32, and a later stored
    // place of 30 is still refused instead of naming one of those.
    const size_t listed = scan.listings.size();
    scan.points.reserve(points.size());
    for (StoredPoint<BusinessResult>& point : points) {
        std::vector<uint32_t>& places = scan.points.emplace_back();
        if (point.places) {
            places = decode_places(point.places->bytes);
            if (std::ranges::any_of(places, [&](uint32_t place) { return place >= listed; })) {
                unreadable("a point names a listing that its scan lacks");
            }
        } else if (point.legacy_listings) {
            for (BusinessResult& listing : *point.legacy_listings) {
                places.push_back(static_cast<uint32_t>(scan.listings.size()));
                scan.listings.push_back(std::make_shared<const BusinessResult>(std::move(listing)));
            }
        }
        // Adds one for a point that was_searched turns down, judged by its error, its found value
        // and whether it lists anything.
        scan.unsearched_points +=
            !was_searched(point.result.error.has_value(), point.result.found, !places.empty());
    }
    return scan;
}

}  // namespace

// The digest is stored with each listing, so a change to how it is computed would miss the rows
// already there and store their texts again.
int64_t listing_digest(std::string_view listing_json) {
    return static_cast<int64_t>(fingerprint(listing_json));
}

Result<> Database::save_scan_result(const ScanResult& result) {
    return save_scan_results({&result, 1});
}

Result<> Database::save_scan_results(std::span<const ScanResult> results) {
    return run([&](Connection& db) {
        // Points name places in lists that are written only at the end, so points, listings and
        // lists have to be committed together.
        auto transaction = db.transaction();
        std::map<std::string, ScanListings> scans;
        for (const ScanResult& result : results) {
            // One ScanListings serves all of a scan's points in the batch and is built only at the
            // first. A fresh one for each point would not know the places given out but not yet
            // stored, and would give them out again.
            ScanListings& scan = scans.try_emplace(result.scan_id, db, result.scan_id).first->second;
            db.execute(R"sql(
                INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, top_results, error,
                                          scanned_at, is_center, listing_places)
                VALUES (?1, ?2, ?3, ?4, ?5, ?6, '', ?7, ?8, ?9, ?10))sql",
                       result.id, result.scan_id, result.latitude, result.longitude, result.rank,
                       result.found, result.error, result.scanned_at, result.is_center,
                       encode_places(scan.places_of(result.top_results)));
        }
        for (auto& [scan_id, scan] : scans) {
            scan.store();
        }
        transaction.commit();
    });
}

Result<std::vector<ScanResult>> Database::get_scan_results(const std::string& scan_id) {
    return run([&](Connection& db) { return read_scan_results<BusinessResult>(db, scan_id); });
}

Result<ScanListingPlaces> Database::get_scan_listing_places(const std::string& scan_id) {
    std::vector<ScanListingPlaces> scans = TRY(get_scans_listing_places({scan_id}));
    // One id in gives one entry out, so there is a front, even for a scan without points.
    return std::move(scans.front());
}

Result<std::vector<ScanListingPlaces>> Database::get_scans_listing_places(
    const std::vector<std::string>& scan_ids) {
    return run([&](Connection& db) {
        // Shared by all the scans of the call. The entries come out in the order of scan_ids.
        ScanListingReader<BusinessResult> reader(db);
        std::vector<ScanListingPlaces> scans;
        scans.reserve(scan_ids.size());
        for (const std::string& scan_id : scan_ids) {
            scans.push_back(read_scan_listing_places(reader, db, scan_id));
        }
        return scans;
    });
}

Result<std::vector<WrittenScanResult>> Database::get_written_scan_results(const std::string& scan_id) {
    return run([&](Connection& db) { return read_scan_results<WrittenJson>(db, scan_id); });
}

// Moves the next batch of old points to places and returns true while there may be more, so it is
// to be called until it gives false. Each call commits its own progress, and a later one goes on
// from there.
Result<bool> Database::convert_legacy_listings(int64_t points) {
    // With 0 the batch would be empty and yet not count as the last, and batch.back() below would
    // have no element to return.
    points = std::max<int64_t>(points, 1);
    return run([&](Connection& db) {
        auto transaction = db.transaction();
        const auto progress =
            db.first(read_progress, "SELECT converted_to, last_legacy FROM listing_conversion");
        // The row is deleted when the conversion ends, so later calls stop here.
        if (!progress) return false;

        const std::vector<LegacyPoint> batch = db.all(read_legacy_point, R"sql(
            SELECT rowid, scan_id, top_results FROM scan_results
            WHERE rowid > ?1 AND rowid <= ?2 AND listing_places IS NULL ORDER BY rowid LIMIT ?3)sql",
                                                      progress->converted_to, progress->last_legacy, points);
        std::map<std::string, ScanListings> scans;
        for (const LegacyPoint& point : batch) {
            const auto listings = from_json_text<std::vector<BusinessResult>>(point.listings);
            // Unreadable listings stay as they are, and fail to read as they did.
            if (!listings) continue;
            ScanListings& scan = scans.try_emplace(point.scan_id, db, point.scan_id).first->second;
            db.execute("UPDATE scan_results SET listing_places = ?2, top_results = '' WHERE rowid = ?1",
                       point.rowid, encode_places(scan.places_of(*listings)));
        }
        for (auto& [scan_id, scan] : scans) {
            scan.store();
        }

        // A batch that isn't full has reached the end of the range. If exactly 500 points are left
        // and 500 are asked for, this call still returns true, and the next one finds an empty
        // batch and finishes.
        const bool is_done = std::ssize(batch) < points;
        if (is_done) {
            // The converted points leave their old pages free, which a compaction gives back.
            mark_compaction_due();
            db.execute("DELETE FROM listing_conversion");
        } else {
            // Goes by the last row read, not the last converted, so points skipped as unreadable
            // are not read again by the next call.
            db.execute("UPDATE listing_conversion SET converted_to = ?1", batch.back().rowid);
        }
        transaction.commit();
        return !is_done;
    });
}

}  // namespace korvalune
