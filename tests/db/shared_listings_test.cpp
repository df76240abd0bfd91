/*
 * Checks that a listing which many points and scans have in common is stored once, reads back
 * unchanged in every form, and goes when the last scan that used it goes. Each test keeps its
 * scans in memory as the expectation, and expect_scan_reads() holds every way of reading against
 * them. The second half starts from a store in the older format, where conversion runs in batches
 * and a compaction follows. Child processes are killed during both steps to show that the next
 * opening can carry on from whatever they left.
 */
#include <csignal>
#include <set>
#include <span>
#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ranking/competitors.h"
#include "support/legacy_store.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/samples.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Each distinct listing of the scans, as the store would keep it.
size_t distinct_listings(const std::vector<StoredScan>& scans) {
    // Two listings count as one only if their whole JSON text is equal, so a business renamed
    // between two scans counts twice, once under each name.
    std::set<std::string> listings;
    for (const StoredScan& stored : scans) {
        for (const ScanResult& point : stored.points) {
            for (const BusinessResult& listing : point.top_results) {
                listings.insert(to_json_text(listing));
            }
        }
    }
    return listings.size();
}

MATCHER(PointsToSame, "points to an equal listing") {
    // Pointwise hands over a pair of pointers. Two separate readings need not give the same
    // addresses, so the listings behind them are compared.
    return *std::get<0>(arg) == *std::get<1>(arg);
}

// Points are read back by id, and ids compare as text: one that ends in -10 comes before one that
// ends in -2. Working on a copy leaves the caller's points in their own order.
std::vector<ScanResult> in_store_order(std::vector<ScanResult> points) {
    std::ranges::sort(points, {}, &ScanResult::id);
    return points;
}

/// Reads a scan every way: the listings as records, as the JSON text that an answer passes on, and as places
/// in the scan's list of them.
void expect_scan_reads(Database& db, const StoredScan& stored) {
    const std::vector<ScanResult> read = must(db.get_scan_results(stored.scan.id));
    EXPECT_EQ(read, in_store_order(stored.points));
    EXPECT_EQ(to_json_text(must(db.get_written_scan_results(stored.scan.id))), to_json_text(read));

    const ScanListingPlaces places = must(db.get_scan_listing_places(stored.scan.id));
    // Ends the function if the lengths differ, because the loop below uses one index for both.
    ASSERT_EQ(places.points.size(), read.size());
    for (size_t point = 0; point < read.size(); ++point) {
        std::vector<BusinessResult> listed;
        // A place is an index into places.listings, so points that share a listing hold the same
        // number. at() throws for a place beyond the end of that list.
        for (const uint32_t place : places.points[point]) {
            listed.push_back(*places.listings.at(place));
        }
        EXPECT_EQ(listed, read[point].top_results) << "point " << point;
    }
    // Counted by place, the competitors are those counted listing by listing.
    EXPECT_EQ(to_json_text(aggregate_scan_competitors(stored.scan.id, places, "Perth Plumbing")),
              to_json_text(aggregate_scan_competitors(stored.scan.id, read, "Perth Plumbing")));
}

/// Point by point, or the points of a scan all at once.
void save(Database& db, const StoredScan& stored, bool together = false) {
    // The scan has to be there first: a point whose scan is not stored is refused with
    // foreign_key_failure.
    must(db.create_scan(stored.scan));
    if (together) {
        must(db.save_scan_results(stored.points));
        return;
    }
    for (const ScanResult& point : stored.points) {
        must(db.save_scan_result(point));
    }
}

class SharedListings : public testing::Test {
protected:
    void expect_reads_as_stored(const std::vector<StoredScan>& scans) {
        std::vector<std::string> ids;
        for (const StoredScan& stored : scans) {
            expect_scan_reads(*db, stored);
            ids.push_back(stored.scan.id);
        }
        // Read together, the scans share the listings that they have in common.
        const std::vector<ScanListingPlaces> together = must(db->get_scans_listing_places(ids));
        ASSERT_EQ(together.size(), ids.size());
        for (size_t scan = 0; scan < ids.size(); ++scan) {
            const ScanListingPlaces alone = must(db->get_scan_listing_places(ids[scan]));
            // Places are positions in the scan's own list. That list must therefore hold the same
            // listings in the same order whether the scan is read alone or with others, or equal
            // places would mean different listings.
            EXPECT_THAT(together[scan].listings, testing::Pointwise(PointsToSame(), alone.listings))
                << "scan " << scan;
            EXPECT_EQ(together[scan].points, alone.points) << "scan " << scan;
        }
    }

    // Declared before `project`, whose initializer already stores through this database.
    std::unique_ptr<Database> db = open_database();
    Project project = store_project(*db);
};

TEST_F(SharedListings, EachListingIsStoredOnceAndEveryPointReadsItsOwn) {
    std::vector<StoredScan> scans = weekly_history(project, 6);
    // A business renamed between two weeks, and a point that lists one business twice.
    scans[4].points[0].top_results[1].name = "Swan River Plumbing (new owners)";
    scans[5].points[1].top_results[2] = scans[5].points[1].top_results[0];
    // What a JSON text cannot hold reads back as it did when listings were JSON text.
    scans[5].points[2].top_results[3].rating = std::numeric_limits<double>::infinity();
    scans[5].points[2].top_results[4].name = "Bad \xff byte";
    for (size_t week = 0; week < scans.size(); ++week) {
        // Weeks 0, 2 and 4 are saved point by point and weeks 1, 3 and 5 at once, so listings are
        // shared across both ways of writing.
        save(*db, scans[week], week % 2 == 1);
    }
    // Changed only after saving: the store was given the infinity and the bad byte, while the
    // expectation now holds what comes back, which is no rating and U+FFFD in place of the byte.
    scans[5].points[2].top_results[3].rating.reset();
    scans[5].points[2].top_results[4].name = "Bad \xef\xbf\xbd byte";

    expect_reads_as_stored(scans);
    EXPECT_EQ(count(db->path(), "SELECT COUNT(*) FROM listings"), distinct_listings(scans));
    // A scan's list names each of its listings once, however many of its points have it.
    EXPECT_EQ(must(db->get_scan_listing_places(scans[4].scan.id)).listings.size(),
              distinct_listings({scans[4]}));
    // The bound is 5880 / 10 = 588. Without it, the exact counts above would also pass with sample
    // weeks that had hardly any listing in common.
    EXPECT_LT(distinct_listings(scans), 6 * 49 * 20 / 10);
}

TEST_F(SharedListings, AListingGoesWithTheLastScanThatListedIt) {
    const std::vector<StoredScan> scans = weekly_history(project, 4);
    for (const StoredScan& stored : scans) {
        save(*db, stored);
    }
    const Project other = store_project(*db);
    const std::vector<StoredScan> others = weekly_history(other, 2, 8);
    for (const StoredScan& stored : others) {
        save(*db, stored);
    }

    must(db->delete_scan(scans[0].scan.id));
    // With scans[0] already deleted, keeping one scan of this keyword removes scans[1]; the two
    // after it stay.
    EXPECT_EQ(must(db->prune_scans(project.id, "blocked drains", 1)), 1);
    const std::vector<StoredScan> kept = {scans[2], scans[3], others[0], others[1]};
    expect_reads_as_stored(kept);
    // An exact count shows both that no listing outlived its last scan and that none was removed
    // while another scan still had it.
    EXPECT_EQ(count(db->path(), "SELECT COUNT(*) FROM listings"), distinct_listings(kept));

    // Takes the project's two remaining scans along. The other project's scans must keep all their
    // listings, including any that both projects had.
    must(db->delete_project_with_reports(project.id));
    expect_reads_as_stored(others);
    EXPECT_EQ(count(db->path(), "SELECT COUNT(*) FROM listings"), distinct_listings(others));
}

TEST_F(SharedListings, AFailedWriteLeavesNothing) {
    EXPECT_EQ(
        error_of(db->save_scan_result(
            {.id = "p", .scan_id = "gone", .top_results = {{.name = "Rival", .place_id = "ChIJrival"}}})),
        Database::foreign_key_failure);
    // The refused point brought a listing with it. Left behind, that listing would belong to no
    // scan, so deleting scans would not take it away.
    EXPECT_EQ(count(db->path(), "SELECT COUNT(*) FROM listings"), 0);

    // Stored together, one point that fails takes the others with it.
    const StoredScan stored = weekly_history(project, 1).front();
    must(db->create_scan(stored.scan));
    std::vector<ScanResult> points = stored.points;
    // Only the last point names a scan that does not exist, so a store that writes them in order
    // has already handled the others when it fails and must undo them.
    points.back().scan_id = "gone";
    EXPECT_EQ(error_of(db->save_scan_results(points)), Database::foreign_key_failure);
    EXPECT_EQ(count(db->path(), "SELECT COUNT(*) FROM scan_results"), 0);
    EXPECT_EQ(count(db->path(), "SELECT COUNT(*) FROM listings"), 0);
    EXPECT_EQ(count(db->path(), "SELECT COUNT(*) FROM scan_listings"), 0);
}

TEST_F(SharedListings, AMissingListingOrAnUnreadableListOfPlacesIsAnError) {
    const StoredScan stored = weekly_history(project, 1).front();
    save(*db, stored);
    // Nothing is restored between the rounds, so the damage adds up, but the second and third each
    // overwrite the places of every point. All four ways of reading must report it rather than
    // return fewer listings.
    for (const char* damage : {"DELETE FROM listings WHERE id = (SELECT MAX(id) FROM listings)",
                               "UPDATE scan_results SET listing_places = x'80'",
                               "UPDATE scan_results SET listing_places = x'7f'"}) {
        run_sql(db->path(), damage);
        EXPECT_THAT(error_of(db->get_scan_results(stored.scan.id)),
                    HasSubstr("stored listings are unreadable"));
        EXPECT_THAT(error_of(db->get_written_scan_results(stored.scan.id)),
                    HasSubstr("stored listings are unreadable"));
        EXPECT_THAT(error_of(db->get_scan_listing_places(stored.scan.id)),
                    HasSubstr("stored listings are unreadable"));
        EXPECT_THAT(error_of(db->get_scans_listing_places({stored.scan.id})),
                    HasSubstr("stored listings are unreadable"));
    }
}

// A compacted copy takes the store's place as a new file, so an unchanged inode number is the sign
// that no second copy was made.
ino_t inode_of(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0);
    return status.st_ino;
}

class OlderStore : public testing::Test {
protected:
    OlderStore() {
        const std::string then = "2026-01-01T00:00:00+00:00";
        // The broken scan has to stay last: expect_reads_as_before() leaves out the last scan, and
        // the test that adds a point picks the one before it.
        scans.push_back({Scan{"broken", project.id, "plumber", ScanStatus::Completed, 1, 1, 500, then, then},
                         {ScanResult{.id = "broken-point", .scan_id = "broken", .scanned_at = "then"}}});
        write_legacy_store(folder, project, scans);
        // Damaged after writing, because a BusinessResult cannot hold a number as its name. In
        // `scans` the point has no listings, so it adds one to the points expected and nothing to
        // distinct_listings().
        run_sql(file, "UPDATE scan_results SET top_results = '[{\"name\": 1}]' WHERE scan_id = 'broken'");
    }

    /// Converts what is left, a few points at a time.
    static void convert(Database& db) {
        // True means that there may be more to convert, so the loop ends at the first false.
        while (must(db.convert_legacy_listings(5))) {
        }
    }

    void expect_reads_as_before(Database& db) {
        for (const StoredScan& stored : std::span(scans).first(scans.size() - 1)) {
            expect_scan_reads(db, stored);
        }
        // This point keeps its old text through the conversion, so the error names top_results
        // before, during and after it, and not the shared listings.
        EXPECT_THAT(error_of(db.get_scan_results("broken")), HasSubstr("stored top_results is unreadable"));
        EXPECT_THAT(error_of(db.get_written_scan_results("broken")),
                    HasSubstr("stored top_results is unreadable"));
        EXPECT_THAT(error_of(db.get_scan_listing_places("broken")),
                    HasSubstr("stored top_results is unreadable"));
    }

    void expect_whole() {
        SQLite::Database store(file.string());
        EXPECT_EQ(store.execAndGet("PRAGMA integrity_check").getString(), "ok");
        EXPECT_EQ(count(file, "SELECT COUNT(*) FROM pragma_foreign_key_check"), 0);
        EXPECT_EQ(count(file, "SELECT COUNT(*) FROM listing_conversion"), 0);
        // The one point without places is the broken one. It cannot be converted, but it must
        // neither hold up the others nor be dropped.
        EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scan_results WHERE listing_places IS NULL"), 1);
        size_t points = 0;
        for (const StoredScan& stored : scans) {
            points += stored.points.size();
        }
        EXPECT_EQ(count(file, "SELECT COUNT(*) FROM scan_results"), points);
        EXPECT_EQ(count(file, "SELECT COUNT(*) FROM listings"), distinct_listings(scans));
    }

    /// Compacts the converted store, which then takes at most half of `converted_bytes` and reads the same;
    /// a second compaction leaves it as it is.
    void expect_compacted_once(Database& db, uint64_t converted_bytes) {
        EXPECT_TRUE(must(db.compact_after_conversion()));
        const uint64_t compacted_bytes = fs::file_size(file);
        std::cout << fmt::format("A converted store of {} bytes, {} bytes once compacted\n", converted_bytes,
                                 compacted_bytes);
        EXPECT_LT(compacted_bytes * 2, converted_bytes);
        expect_reads_as_before(db);
        expect_whole();
        const ino_t compacted = inode_of(file);
        // With nothing left to compact the answer is still true, so the unchanged inode has to
        // show that the file was left alone.
        EXPECT_TRUE(must(db.compact_after_conversion()));
        EXPECT_EQ(inode_of(file), compacted);
    }

    // These are set in this order before the constructor's body runs: `scans` needs `project`, and
    // `file` needs `folder`.
    Project project = sample_project();
    std::vector<StoredScan> scans = weekly_history(project, 6);
    fs::path folder = home() / "older";
    fs::path file = folder / database_file_name;
};

TEST_F(OlderStore, ReadsTheSameBeforeDuringAndAfterItsConversion) {
    const auto db = must(Database::open(folder));
    expect_reads_as_before(*db);
    EXPECT_TRUE(must(db->convert_legacy_listings(100)));
    expect_reads_as_before(*db);

    // A point stored meanwhile is new already, and a scan that was half converted gets it in its list.
    StoredScan& last = scans[scans.size() - 2];
    ScanResult added = last.points.back();
    added.id = last.scan.id + "-added";
    must(db->save_scan_result(added));
    last.points.push_back(added);

    convert(*db);
    expect_reads_as_before(*db);
    expect_whole();
    EXPECT_FALSE(must(db->convert_legacy_listings(5)));

    // Then the store gives back the pages that the conversion freed.
    expect_compacted_once(*db, fs::file_size(file));
}

TEST_F(OlderStore, OneThatAnEarlierVersionConvertedIsCompactedOnceAtTheNextStart) {
    {
        // The inner scope closes the store before its files are changed from outside.
        const auto db = must(Database::open(folder));
        convert(*db);
    }
    // As the version before the compaction left it.
    fs::remove(file.string() + "-compaction");
    // The lower version makes the next opening run its later upgrade steps again. One of them has
    // to mark the converted store for compaction, as the marker file was just removed.
    run_sql(file, "DROP INDEX scans_by_completion; PRAGMA user_version = 6");
    const uint64_t converted_bytes = fs::file_size(file);

    const auto db = must(Database::open(folder));
    expect_compacted_once(*db, converted_bytes);
}

TEST_F(OlderStore, AConversionKilledAtAnyMomentResumesAndLosesNothing) {
    // Opened and closed again within this statement. That leaves listing_conversion in place for
    // converted() to read, and no open Database for fork() to copy, since an SQLite connection
    // must not be carried into a child process.
    must(Database::open(folder));
    // The last point converted so far; none once all are.
    const auto converted = [&] {
        return count(file, "SELECT IFNULL((SELECT converted_to FROM listing_conversion), -1)");
    };
    for (int kill = 0; kill < 3; ++kill) {
        const int64_t before = converted();
        const pid_t child = fork();
        if (child == 0) {
            auto db = Database::open(folder);
            // One point at a time leaves many moments between batches at which the kill can fall.
            // An error counts as false and ends the loop.
            while (db && (*db)->convert_legacy_listings(1).value_or(false)) {
            }
            // Leaves at once, without running the exit handlers and destructors that the child
            // copied from the test process.
            _exit(0);
        }
        // Waits until this child has gone beyond what earlier ones converted, so every round is
        // cut off after some progress of its own.
        ASSERT_TRUE(eventually([&] { return converted() > before; }));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that had finished would have exited by itself, so ending by a signal proves that
        // it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status));
    }

    const auto db = must(Database::open(folder));
    expect_reads_as_before(*db);
    convert(*db);
    expect_reads_as_before(*db);
    expect_whole();
}

TEST_F(OlderStore, ACompactionKilledAtAnyMomentIsDoneOnceAfterwardsAndLosesNothing) {
    const fs::path draft = file.string() + "-compaction.draft";
    const fs::path due = file.string() + "-compaction";
    // The rounds all work on the same store, so each child takes up whatever the one before it
    // left.
    for (const int delay_ms : {0, 2, 5, 10, 20, 40}) {
        const pid_t child = fork();
        if (child == 0) {
            auto db = Database::open(folder);
            while (db && (*db)->convert_legacy_listings(100).value_or(false)) {
            }
            // False asks for another call. An error counts as true here, so that a failing child
            // ends instead of looping forever.
            while (db && !(*db)->compact_after_conversion().value_or(true)) {
            }
            _exit(0);
        }
        // Killed as the copy begins, while it is made, or as it takes the store's place: the conversion has
        // ended once the store is marked.
        int status = 0;
        // WNOHANG makes this a poll that does not block. Once it has answered true the child is
        // reaped, and a second wait for it would fail.
        const auto has_ended = [&] { return waitpid(child, &status, WNOHANG) == child; };
        // After one child has completed the compaction, later ones find nothing due and exit by
        // themselves. Such a child is already reaped, so the round ends here without a kill.
        if (eventually([&] { return fs::exists(due) || has_ended(); }) && !fs::exists(due)) continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        ::kill(child, SIGKILL);
        // How the child ended is not checked, since after a longer delay it may have finished
        // before the signal came.
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }

    const auto db = must(Database::open(folder));
    // Opening the store must clear away a copy that was cut off before it was complete.
    EXPECT_FALSE(fs::exists(draft));
    // How far the killed children got is unknown, so both steps are called again. Each must do
    // what is left, and nothing if it was already done.
    convert(*db);
    EXPECT_TRUE(must(db->compact_after_conversion()));
    EXPECT_FALSE(fs::exists(due));
    // Conversion leaves freed pages in the file, so a nearly empty free list shows that the
    // compaction did take place.
    EXPECT_LT(count(file, "SELECT * FROM pragma_freelist_count"), 2);
    expect_reads_as_before(*db);
    expect_whole();
    const ino_t compacted = inode_of(file);
    EXPECT_TRUE(must(db->compact_after_conversion()));
    EXPECT_EQ(inode_of(file), compacted);
}

}  // namespace
}  // namespace korvalune::test
