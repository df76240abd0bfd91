/*
 * Reads and writes the application's settings, which `get_settings` expects as one row; the
 * statements therefore need no WHERE clause. One list of columns and one matching list of members
 * serve both loading and saving. The MCP token is loaded with the settings but saved only by its
 * own method, and the older login and password are read and cleared separately.
 */
#include "base/text.h"
#include "db/connection.h"

namespace korvalune {
namespace {

// Values are matched to members by position alone. A new setting must go at the same place here
// and in `with_members`; if `min_delay_ms` and `max_delay_ms` were swapped in one list only, their
// values would be exchanged without an error.
constexpr const char* setting_columns = R"sql(
    chrome_path, download_path, default_grid_size, default_grid_spacing, min_delay_ms, max_delay_ms,
    concurrency, map_theme, auto_export_image, ignore_sponsored, default_grid_shape, close_action,
    dataforseo_enabled, dataforseo_mode, keep_last_scans_per_keyword, map_logo_mode, white_label_logo,
    report_contact_name, report_contact_phone, report_contact_url, dataforseo_monthly_cap_usd,
    notify_scan_finished, missed_schedule_action, date_format, time_format, distance_unit, week_start)sql";

/// Calls `use` with the members that `setting_columns` names, in that order: all but the MCP token.
void with_members(auto& s, auto use) {
    use(s.chrome_path, s.download_path, s.default_grid_size, s.default_grid_spacing, s.min_delay_ms,
        s.max_delay_ms, s.concurrency, s.map_theme, s.auto_export_image, s.ignore_sponsored,
        s.default_grid_shape, s.close_action, s.dataforseo_enabled, s.dataforseo_mode,
        s.keep_last_scans_per_keyword, s.map_logo_mode, s.white_label_logo, s.report_contact_name,
        s.report_contact_phone, s.report_contact_url, s.dataforseo_monthly_cap_usd, s.notify_scan_finished,
        s.missed_schedule_action, s.date_format, s.time_format, s.distance_unit, s.week_start);
}

void read_settings(Row& row, AppSettings& settings) {
    // The token is read last because `get_settings` selects it after the shared columns.
    with_members(settings, [&](auto&... members) { row.read(members..., settings.mcp_token); });
}

void read_credentials(Row& row, LegacyCredentials& credentials) {
    row.read(credentials.login, credentials.password);
}

}  // namespace

Result<AppSettings> Database::get_settings() {
    return run([](Connection& db) {
        return db.one(read_settings, fmt::format("SELECT {}, mcp_token FROM settings", setting_columns));
    });
}

// Saves all shared settings at once, so start from a full, current copy. The token in `settings`
// is ignored, and saving cannot overwrite a newer one.
Result<> Database::update_settings(const AppSettings& settings) {
    return run([&](Connection& db) {
        with_members(settings, [&](const auto&... members) {
            // Makes one placeholder for each member, so three members would give "?, ?, ?". SQLite
            // rejects the statement if their number differs from that of the columns.
            const std::vector<std::string_view> marks(sizeof...(members), "?");
            db.execute(fmt::format("UPDATE settings SET ({}) = ({})", setting_columns, join(marks, ", ")),
                       members...);
        });
    });
}

// Writes this one column, so the caller needs no full copy of the settings.
Result<> Database::update_close_action(CloseAction action) {
    return run([&](Connection& db) { db.execute("UPDATE settings SET close_action = ?1", action); });
}

// The row exists even before a token is set; its NULL then comes back as an empty optional.
Result<std::optional<std::string>> Database::get_mcp_token() {
    return run([](Connection& db) {
        return db.one(read_value<std::optional<std::string>>, "SELECT mcp_token FROM settings");
    });
}

Result<> Database::set_mcp_token(const std::string& token) {
    return run([&](Connection& db) { db.execute("UPDATE settings SET mcp_token = ?1", token); });
}

Result<LegacyCredentials> Database::get_legacy_credentials() {
    return run([](Connection& db) {
        return db.one(read_credentials, "SELECT dataforseo_login, dataforseo_password FROM settings");
    });
}

Result<> Database::clear_legacy_credentials() {
    return run([](Connection& db) {
        // The order matters: `secure_delete` must be on before the UPDATE for SQLite to overwrite
        // the old content with zeros, and the checkpoint must follow it to move the change into
        // the database file and cut the log to zero length. A checkpoint cannot run inside a write
        // transaction, so do not wrap this script in one.
        db.execute_script(R"sql(
            PRAGMA secure_delete = ON;
            UPDATE settings SET dataforseo_login = NULL, dataforseo_password = NULL;
            PRAGMA wal_checkpoint(TRUNCATE))sql");
    });
}

}  // namespace korvalune
