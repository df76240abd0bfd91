/*
 * Chooses the export root, builds the paths of images, CSV files and logs below it, and writes
 * files there. The path builders create nothing; only write_export and create_export_folder change
 * the disk. Names that come from the user pass through safe_component, so each stays a single
 * folder or file name.
 */
#include "exports/export_folder.h"

#include <algorithm>

#include "base/text.h"
#include "exports/file_names.h"

namespace korvalune {
namespace {

constexpr std::string_view image_extension = ".png";

std::string local_day(Timestamp moment) {
    return format_local("%Y-%m-%d", moment);
}

// Falls back to the start time when the completion time is missing or does not parse, and gives
// none when neither does.
std::optional<Timestamp> moment_of(const Scan& scan) {
    const std::optional<Timestamp> completed = parse_rfc3339(scan.completed_at.value_or(""));
    return completed ? completed : parse_rfc3339(scan.started_at.value_or(""));
}

// Only another completed scan of the very same keyword counts, since other keywords have folders
// of their own.
bool shares_day(const Scan& scan, const std::string& day, const std::vector<Scan>& project_scans) {
    return std::ranges::any_of(project_scans, [&](const Scan& other) {
        if (other.id == scan.id || other.keyword != scan.keyword) return false;
        const std::optional<Timestamp> moment = moment_of(other);
        return other.status == ScanStatus::Completed && moment && local_day(*moment) == day;
    });
}

}  // namespace

std::optional<std::string> sanitize_export_root(const std::optional<std::string>& folder) {
    std::optional<std::string> trimmed = non_blank(folder);
    // A tilde is not expanded: "~/Scans" does not start with a slash, so export_root goes on to
    // the default folder.
    if (trimmed && !trimmed->starts_with('/')) return std::nullopt;
    return trimmed;
}

Result<fs::path> default_export_root(const Folders& folders) {
    const fs::path& parent = folders.downloads.empty() ? folders.home : folders.downloads;
    if (parent.empty()) return fail("Could not find your Downloads folder");
    return parent / "Korvalune Scans";
}

Result<ExportRoot> export_root(const Folders& folders, const AppSettings& settings) {
    if (const auto chosen = sanitize_export_root(settings.download_path)) return ExportRoot{*chosen, false};
    return ExportRoot{TRY(default_export_root(folders)), true};
}

fs::path scan_image_path(const fs::path& root, std::string_view project_name, const Scan& scan,
                         const std::vector<Scan>& project_scans, const std::optional<std::string>& variant,
                         Instant now) {
    const Timestamp moment = moment_of(scan).value_or(now);
    std::string name = local_day(moment);
    // Two scans of one keyword completed on 2026-03-04 at 09:15 and 14:30 become "2026-03-04 0915"
    // and "2026-03-04 1430"; a lone one stays "2026-03-04".
    if (shares_day(scan, name, project_scans)) name += format_local(" %H%M", moment);
    if (const auto view = non_blank(variant)) {
        name += " - ";
        // The view gets what the name has left: after "2026-03-04 1430 - ", which takes 18 bytes,
        // and with 4 kept for ".png", that is 255 - 18 - 4 = 233 bytes.
        name += safe_component(*view, max_file_name_bytes - name.size() - image_extension.size());
    }
    return root / safe_component(project_name) / safe_component(scan.keyword) / name.append(image_extension);
}

fs::path project_csv_path(const fs::path& root, std::string_view project_name, Instant now) {
    const fs::path folder = root / safe_component(project_name);
    const fs::path by_day = folder / format_local("scans %Y-%m-%d.csv", now);
    std::error_code ignored;
    // When the check itself fails, exists answers false and the plain day name is used.
    return fs::exists(by_day, ignored) ? folder / format_local("scans %Y-%m-%d %H%M%S.csv", now) : by_day;
}

fs::path log_export_path(const fs::path& root, Instant now) {
    return root / format_local("Korvalune log %Y-%m-%d %H%M%S.txt", now);
}

Result<> create_export_folder(const fs::path& folder) {
    const Result<> created = create_folder(folder);
    if (!created) return fail("Couldn't create the folder {}: {}", folder.string(), created.error());
    return {};
}

Result<> write_export(const fs::path& path, std::string_view bytes, const std::stop_token& stop) {
    // A bare name such as "scan.png" has no parent, so there would be no folder to create.
    if (!path.has_parent_path()) return fail("Export path has no parent folder");
    TRY(create_export_folder(path.parent_path()));
    const Result<> written = write_file(path, bytes, FileAccess::Usual, stop);
    if (!written) return fail("Couldn't write {}: {}", path.string(), written.error());
    return {};
}

}  // namespace korvalune
