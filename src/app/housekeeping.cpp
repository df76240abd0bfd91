#include "app/housekeeping.h"

#include <functional>

#include <sys/stat.h>

#include "base/deadline.h"
#include "base/log.h"
#include "base/time.h"
#include "credentials/credentials.h"

namespace korvalune {
namespace {

constexpr std::chrono::days log_retention{90};
constexpr std::chrono::hours log_pruning_interval{24};

// A batch holds the store for some tens of milliseconds; the pause lets waiting commands go first.
constexpr int64_t points_per_conversion_batch = 64;
// The same for a few milliseconds: a scan's totals take a look at each of its points' ranks.
constexpr int64_t scans_per_totals_batch = 100;
constexpr std::chrono::milliseconds pause_between_conversion_batches{5};
// A compaction that found the store written to while it copied tries again after this.
constexpr std::chrono::minutes pause_between_compactions{10};

/// A link counts by its own age, not its target's.
bool is_file_older_than(const fs::path& path, Instant cutoff) {
    std::error_code ignored;
    struct stat own {};
    return fs::is_regular_file(path, ignored) && ::lstat(path.c_str(), &own) == 0 &&
           own.st_mtime < std::chrono::system_clock::to_time_t(cutoff);
}

int delete_old_log_files(const fs::path& open_log_file, Instant cutoff) {
    int deleted = 0;
    std::error_code unreadable;
    for (fs::directory_iterator entry(open_log_file.parent_path(), unreadable), end; entry != end;
         entry.increment(unreadable)) {
        // After a long pause the open file is old too, and deleting it would lose this run's log.
        if (entry->path() == open_log_file || !is_file_older_than(entry->path(), cutoff)) continue;
        std::error_code ignored;
        if (fs::remove(entry->path(), ignored)) ++deleted;
    }
    return deleted;
}

/// Runs `batch` after a pause each time, for as long as it answers that more is left.
void run_in_batches(const std::function<Result<bool>()>& batch, std::string_view what,
                    const std::stop_token& stop) {
    while (sleep_for(pause_between_conversion_batches, stop)) {
        const Result<bool> more = batch();
        if (!more) {
            log_error("[Startup] Failed to {}: {}", what, more.error());
            return;
        }
        if (!*more) return;
    }
}

}  // namespace

void recover_interrupted_work(Database& db) {
    if (const auto scans = db.recover_interrupted_scans(); !scans) {
        log_error("[Startup] Failed to recover interrupted scans: {}", scans.error());
    } else if (*scans > 0) {
        log_warning("[Startup] Recovered {} interrupted scan(s) -> failed", *scans);
        db.log(LogCategory::System, LogSeverity::Warning, "scans_recovered",
               fmt::format("Recovered {} interrupted scan(s) marked as failed on startup", *scans));
    }

    if (const auto reports = db.recover_interrupted_reports(); !reports) {
        log_error("[Startup] Failed to recover interrupted reports: {}", reports.error());
    } else if (*reports > 0) {
        log_warning("[Startup] Recovered {} interrupted report(s) -> failed", *reports);
    }
}

void finish_deleting_projects(Database& db, const std::stop_token& stop) {
    // What a stop leaves, the next start deletes.
    if (const auto orphans = db.delete_orphaned_scans(stop); !orphans) {
        log_error("[Startup] Failed to delete the scans of deleted projects: {}", orphans.error());
    } else if (*orphans > 0) {
        log_warning("[Startup] Deleted {} scan(s) left by an interrupted project deletion", *orphans);
    }
}

void delete_removed_features_keys(SecretStore& secrets) {
    const Result<> first = secrets.remove("ai_api_key");
    const Result<> second = secrets.remove("psi_api_key");
    if (first && second) return;
    log_warning("[Credentials] Could not delete a removed feature's key: {}",
                (first ? second : first).error());
}

void move_legacy_credentials(Database& db, SecretStore& secrets) {
    if (const auto moved = credentials::migrate_from_db(db, secrets); !moved) {
        log_warning(
            "[Credentials] DataForSEO keychain migration failed (columns kept, will retry next launch): {}",
            moved.error());
        db.log(LogCategory::System, LogSeverity::Warning, "dataforseo_migration_failed",
               "DataForSEO keychain migration failed (plaintext columns kept, will retry next launch): " +
                   moved.error());
    } else if (*moved) {
        log_info("[Credentials] Migrated DataForSEO credentials to the OS keychain");
        db.log(LogCategory::System, LogSeverity::Info, "dataforseo_credentials_migrated",
               "DataForSEO credentials migrated from the database to the OS keychain");
    }
}

void total_earlier_scans(Database& db, const std::stop_token& stop) {
    // What is left is added up when it is read, and the next start tries again.
    run_in_batches([&] { return db.total_earlier_scans(scans_per_totals_batch); }, "total stored scans",
                   stop);
}

void convert_legacy_listings(Database& db, const std::stop_token& stop) {
    // What is left reads as it is, and the next start tries again.
    run_in_batches([&] { return db.convert_legacy_listings(points_per_conversion_batch); },
                   "convert stored listings", stop);
}

void compact_converted_store(Database& db, const std::stop_token& stop) {
    do {
        const Result<bool> is_done = db.compact_after_conversion();
        if (!is_done) {
            // The next start tries again.
            log_error("[Startup] Failed to compact the converted store: {}", is_done.error());
            return;
        }
        if (*is_done) return;
    } while (sleep_for(pause_between_compactions, stop));
}

void prune_old_logs(Database& db, const fs::path& open_log_file, Instant now) {
    const Instant cutoff = now - log_retention;
    if (const int entries = db.prune_logs(format_rfc3339(cutoff)).value_or(0); entries > 0) {
        log_info("[Log] Pruned {} old DB log entries", entries);
    }
    if (const int files = delete_old_log_files(open_log_file, cutoff); files > 0) {
        log_info("[Log] Pruned {} old log files (>90 days)", files);
    }
}

std::jthread prune_old_logs_daily(Database& db, Clock& clock, fs::path open_log_file) {
    return std::jthread([&db, &clock, file = std::move(open_log_file)](const std::stop_token& stop) {
        while (clock.sleep_for(log_pruning_interval, stop)) {
            prune_old_logs(db, file, clock.now());
        }
    });
}

}  // namespace korvalune
