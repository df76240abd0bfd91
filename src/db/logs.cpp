/*
 * Writes, searches and prunes the rows of the system_logs table, with one statement to a method.
 * The writing method returns nothing and only prints a failure, so that a log entry that can't be
 * stored doesn't stop the work it tells of; the other methods hand their failures to the caller as
 * a Result.
 */
#include "base/log.h"
#include "base/random.h"
#include "base/time.h"
#include "db/connection.h"

namespace korvalune {
namespace {

void read_entry(Row& row, LogEntry& entry) {
    row.read(entry.id, entry.timestamp, entry.category, entry.severity, entry.event_type, entry.description,
             entry.details);
}

}  // namespace

void Database::log(LogCategory category, LogSeverity severity, std::string_view event_type,
                   std::string_view description, const Json& details) {
    // A null value is stored as SQL NULL; dump would turn it into the text null.
    const auto details_text = details.is_null() ? std::nullopt : std::optional(details.dump());
    const Result<> written = run([&](Connection& db) {
        db.execute(R"sql(
            INSERT INTO system_logs (id, timestamp, category, severity, event_type, description, details)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))sql",
                   new_uuid(), now_rfc3339(), category, severity, event_type, description, details_text);
    });
    if (!written) print_diagnostic("[Log] Failed to write log entry: {}", written.error());
}

Result<std::vector<LogEntry>> Database::get_logs(const LogQuery& query) {
    return run([&](Connection& db) {
        // An unset filter is NULL, which makes its own line true for each row, so one statement
        // serves each mix of filters.
        return db.all(read_entry, R"sql(
            SELECT id, timestamp, category, severity, event_type, description, details
            FROM system_logs
            WHERE (?1 IS NULL OR category = ?1)
              AND (?2 IS NULL OR severity = ?2)
              AND (?3 IS NULL OR description LIKE '%' || ?3 || '%' OR event_type LIKE '%' || ?3 || '%')
            ORDER BY timestamp DESC LIMIT ?4 OFFSET ?5)sql",
                      query.category, query.severity, query.search, query.limit, query.offset);
    });
}

// Timestamps are compared as text, so the cutoff has to be in the form that now_rfc3339 writes. A
// row stamped exactly at the cutoff stays.
Result<int> Database::prune_logs(const std::string& cutoff) {
    return run(
        [&](Connection& db) { return db.execute("DELETE FROM system_logs WHERE timestamp < ?1", cutoff); });
}

Result<> Database::clear_all_logs() {
    return run([](Connection& db) { db.execute("DELETE FROM system_logs"); });
}

}  // namespace korvalune
