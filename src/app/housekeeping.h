#pragma once

#include <stop_token>
#include <thread>

#include "credentials/secret_store.h"
#include "db/database.h"
#include "platform/clock.h"

/// What start-up puts in order after earlier runs. A step that fails is logged, and never stops the start.
namespace korvalune {

/// Marks as failed the scans and reports that were unfinished when the program last ended.
void recover_interrupted_work(Database& db);

/// Deletes, batch by batch, the scans that a project's deletion cut short by a quit or a crash left behind,
/// until none are left or a stop is requested. Other work takes its turns between the batches.
void finish_deleting_projects(Database& db, const std::stop_token& stop);

void delete_removed_features_keys(SecretStore& secrets);
void move_legacy_credentials(Database& db, SecretStore& secrets);

/// Keeps, batch by batch, the totals of the scans that an older version stored without them, until none are
/// left or a stop is requested. Other work takes its turns between the batches.
void total_earlier_scans(Database& db, const std::stop_token& stop);

/// Converts, batch by batch, the points that an older version stored with their listings in full, until
/// none are left or a stop is requested. Other work takes its turns between the batches.
void convert_legacy_listings(Database& db, const std::stop_token& stop);

/// Once the conversion has ended, compacts the store, trying again while something is written during each
/// copy, until it is done or a stop is requested.
void compact_converted_store(Database& db, const std::stop_token& stop);

/// Deletes log entries, and the files beside the log file now in use, that are more than 90 days older than
/// `now`.
void prune_old_logs(Database& db, const fs::path& open_log_file, Instant now);

/// Prunes the log as above once a day, from a day after the call on, until a stop is requested. The store and
/// the clock must outlive the thread.
std::jthread prune_old_logs_daily(Database& db, Clock& clock, fs::path open_log_file);

}  // namespace korvalune
