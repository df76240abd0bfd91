/*
 * Reads and writes the settings, and handles the logo, the database backup and the search for
 * Chrome. Settings go through sanitize_settings on the way in and on the way out, so a caller gets
 * usable values even when the stored row holds others. A picked logo is only answered as a data
 * URL; storing it takes a later update_settings.
 */
#include "commands/settings.h"

#include <algorithm>

#include "base/base64.h"
#include "base/text.h"
#include "browser/chrome_path.h"
#include "commands/settings_rules.h"
#include "db/database.h"

namespace korvalune {
namespace {

struct LogoType {
    std::string_view extension;
    std::string_view media_type;
};

// Serves both the file picker's filter and the check of the chosen file. The extensions have no
// dot and must be lower case, as the file's suffix is lowered before the comparison.
constexpr LogoType logo_types[] = {
    {"png", "image/png"},     {"jpg", "image/jpeg"},  {"jpeg", "image/jpeg"},
    {"svg", "image/svg+xml"}, {"webp", "image/webp"},
};
// Applies to the bytes of the file, not to the data URL made from them.
constexpr size_t max_logo_bytes = 1024 * 1024;

// For "Logo.PNG" the suffix becomes ".png", which matches "png" with a dot put before it. A file
// without an extension matches nothing and is refused.
Result<std::string> logo_data_url(const fs::path& path) {
    const std::string suffix = to_ascii_lower(path.extension().native());
    const LogoType* const type = std::ranges::find_if(
        logo_types, [&](const LogoType& known) { return suffix == fmt::format(".{}", known.extension); });
    if (type == std::end(logo_types)) return fail("Logo must be a PNG, JPG, JPEG, SVG, or WebP image");

    const Result<std::string> bytes = read_file(path, max_logo_bytes);
    if (bytes) return data_url(type->media_type, *bytes);
    std::error_code unknown_size;
    // The size is asked only to choose the message. When it cannot be read, file_size returns the
    // largest possible number, so the error code must be tested too.
    if (fs::file_size(path, unknown_size) > max_logo_bytes && !unknown_size) {
        return fail("Logo is too large. Maximum size is 1 MB.");
    }
    return fail("Failed to read logo file: {}", bytes.error());
}

Result<std::optional<std::string>> pick_white_label_logo(AppState& app) {
    std::vector<std::string> extensions;
    for (const LogoType& type : logo_types) {
        extensions.emplace_back(type.extension);
    }
    const auto file = TRY(explain(app.desktop.dialogs.pick_file("Logo images", extensions),
                                  "Logo picker closed unexpectedly: {}"));
    // Closing the picker without a choice is no error: the answer is none.
    if (!file) return std::nullopt;
    return TRY(logo_data_url(*file));
}

std::string get_database_path(Database& db) {
    return db.path();
}

Result<std::string> export_database_backup(AppState& app) {
    if (!resolve_path(app.db.path())) return fail("Database file not found");
    const fs::path& downloads = app.desktop.folders.downloads;
    if (downloads.empty()) return fail("Could not find Downloads folder");

    const std::string path =
        downloads / format_local("korvalune_backup_%Y%m%d_%H%M%S.db", app.desktop.clock.now());
    TRY(explain(app.db.backup_to(path), "Failed to create database backup: {}"));
    app.db.log(LogCategory::System, LogSeverity::Info, "database_backup", "Database backed up to " + path);
    return path;
}

std::optional<std::string> detect_chrome_path(AppState&) {
    return find_installed_chrome();
}

}  // namespace

Commands settings_commands() {
    return {
        command("get_settings", get_settings_impl),
        command("update_settings", update_settings_impl, "settings"),
        command("pick_white_label_logo", pick_white_label_logo),
        command("get_database_path", get_database_path).on_caller(),
        command("export_database_backup", export_database_backup),
        command("detect_chrome_path", detect_chrome_path),
    };
}

Result<AppSettings> get_settings_impl(Database& db) {
    AppSettings settings = TRY(db.get_settings());
    settings.mcp_token.reset();
    return sanitize_settings(std::move(settings));
}

Result<AppSettings> update_settings_impl(Database& db, const AppSettings& settings) {
    // The same record is stored and answered, so a concurrency of 9 comes back as the 3 that was
    // kept.
    const AppSettings sanitized = sanitize_settings(settings);
    TRY(db.update_settings(sanitized));
    db.log(LogCategory::System, LogSeverity::Info, "settings_updated", "Settings updated");
    return sanitized;
}

}  // namespace korvalune
