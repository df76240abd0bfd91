#include "base/deadline.h"
#include "base/log.h"
#include "base/text.h"
#include "db/connection.h"

// What can delete many scans at once does so in small transactions, so that no other read waits long for the
// lock, and then gives the write-ahead log back.
namespace korvalune {
namespace {

using namespace std::chrono_literals;

/// A transaction ends after this many points, or this long, whichever comes first; it deletes one scan at
/// least. Points are what take the time, and more so when their pages are not in the cache.
constexpr int64_t points_per_batch = 256;
constexpr auto time_per_batch = 20ms;
constexpr int default_autocheckpoint_pages = 1000;
/// Long enough for a thread that waits for the lock to take it.
constexpr auto pause_between_batches = 1ms;

struct DoomedScan {
    std::string id;
    int64_t points = 0;
};

void read_doomed_scan(Row& row, DoomedScan& scan) {
    row.read(scan.id, scan.points);
}

/// Turns off the cascades of the foreign keys until destruction, outside any transaction.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(Connection& db) : db_(db) { db_.execute_script("PRAGMA foreign_keys = OFF"); }
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ~ForeignKeysOff() {
        try {
            db_.execute_script("PRAGMA foreign_keys = ON");
        } catch (const std::exception& error) {
            print_diagnostic("[Store] Failed to turn the foreign keys on again: {}", error.what());
        }
    }

private:
    Connection& db_;
};

}  // namespace

template <class... Parameters>
Result<int> Database::delete_scans_in_batches(const std::stop_token& stop, const std::string& selection,
                                              const Parameters&... parameters) {
    // The log is written back on a connection beside the shared one.
    const std::shared_lock beside(side_connections_);
    const std::vector<DoomedScan> doomed =
        TRY(run([&](Connection& db) { return db.all(read_doomed_scan, selection, parameters...); }));
    if (doomed.empty()) return 0;
    // Overwriting the freed pages would write again as much as is deleted, and scans hold no secret. The
    // log is written back into the file by a connection of our own, which waits for the disk without the
    // lock.
    const int secure_delete = TRY(run([](Connection& db) {
        const int previous = db.one(read_value<int>, "PRAGMA secure_delete");
        db.execute_script("PRAGMA secure_delete = FAST; PRAGMA wal_autocheckpoint = 0");
        return previous;
    }));
    const ScopeExit restore([&] {
        const Result<> restored = run([&](Connection& db) {
            db.execute_script(fmt::format("PRAGMA secure_delete = {}; PRAGMA wal_autocheckpoint = {}",
                                          secure_delete, default_autocheckpoint_pages));
        });
        if (!restored)
            print_diagnostic("[Store] Failed to restore the store's settings: {}", restored.error());
    });
    auto checkpoint = [&, connection = std::optional<Connection>()](std::string_view mode) mutable {
        try {
            if (!connection) connection.emplace(path_, SQLite::OPEN_READWRITE);
            connection->execute_script(fmt::format("PRAGMA wal_checkpoint({})", mode));
        } catch (const std::exception& error) {
            print_diagnostic("[Store] Failed to write the log back into the store: {}", error.what());
        }
    };
    int deleted = 0;
    for (auto next = doomed.begin(); next != doomed.end();) {
        if (next != doomed.begin()) {
            checkpoint("PASSIVE");
            if (!sleep_for(pause_between_batches, stop)) break;
        }
        TRY(run([&](Connection& db) {
            auto transaction = db.transaction();
            const auto end = std::chrono::steady_clock::now() + time_per_batch;
            for (int64_t points = 0;
                 next != doomed.end() && points < points_per_batch && std::chrono::steady_clock::now() < end;
                 ++next) {
                // Results go with their scan; a scan that an unfinished report still needs stays.
                deleted += db.execute(R"sql(
                    DELETE FROM scans
                    WHERE id = ?1 AND id NOT IN (SELECT scan_id FROM reports WHERE status IN ('queued', 'collecting')))sql",
                                      next->id);
                points += std::max<int64_t>(next->points, 1);
            }
            transaction.commit();
        }));
    }
    checkpoint("TRUNCATE");
    return deleted;
}

Result<std::vector<std::string>> Database::delete_project_with_reports(const std::string& id) {
    std::vector<std::string> report_ids = TRY(run([&](Connection& db) {
        // The project leaves every read at once, with what is small of it; its scans follow in batches.
        const ForeignKeysOff no_cascades(db);
        auto transaction = db.transaction();
        const int unfinished = db.one(
            read_value<int>,
            "SELECT COUNT(*) FROM reports WHERE project_id = ?1 AND status IN ('queued', 'collecting')", id);
        if (unfinished != 0) {
            throw std::runtime_error(
                fmt::format("This project has {} still queued or collecting. "
                            "Wait for collection to finish before deleting the project.",
                            counted(unfinished, "report")));
        }
        auto ids = db.all(read_value<std::string>, "SELECT id FROM reports WHERE project_id = ?1", id);
        db.execute("DELETE FROM reports WHERE project_id = ?1", id);
        db.execute("DELETE FROM schedules WHERE project_id = ?1", id);
        db.execute("DELETE FROM projects WHERE id = ?1", id);
        transaction.commit();
        return ids;
    }));
    TRY(delete_scans_in_batches({}, "SELECT id, total_points FROM scans WHERE project_id = ?1", id));
    return report_ids;
}

Result<int> Database::delete_orphaned_scans(const std::stop_token& stop) {
    return delete_scans_in_batches(
        stop, "SELECT id, total_points FROM scans WHERE project_id NOT IN (SELECT id FROM projects)");
}

Result<int> Database::prune_scans(const std::string& project_id, const std::string& keyword, int64_t keep) {
    if (keep <= 0) return 0;
    return delete_scans_in_batches({}, R"sql(
        SELECT id, total_points FROM scans WHERE project_id = ?1 AND keyword = ?2 AND status = 'completed'
        ORDER BY completed_at DESC, started_at DESC, id DESC LIMIT -1 OFFSET ?3)sql",
                                   project_id, keyword, keep);
}

}  // namespace korvalune
