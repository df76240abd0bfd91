#pragma once

#include "base/time.h"
#include "models/scan.h"
#include "models/settings.h"
#include "platform/folders.h"

/// The export folder, below which the program names everything itself:
///
///     <project>/<keyword>/2026-03-04.png
///     <project>/scans 2026-03-04.csv
///     Korvalune log 2026-03-04 143205.txt
///
/// Dates and times in names are local.
namespace korvalune {

struct ExportRoot {
    fs::path path;
    bool is_default = true;
};

/// The trimmed folder if it is absolute, else none. It need not exist.
std::optional<std::string> sanitize_export_root(const std::optional<std::string>& folder);
/// "Korvalune Scans" in the Downloads folder.
Result<fs::path> default_export_root(const Folders& folders);
Result<ExportRoot> export_root(const Folders& folders, const AppSettings& settings);

/// Named after the scan's day, and its time too if another of `project_scans` would take the same name.
/// `variant` tells apart another view of the same scan.
fs::path scan_image_path(const fs::path& root, std::string_view project_name, const Scan& scan,
                         const std::vector<Scan>& project_scans, const std::optional<std::string>& variant,
                         Instant now);
/// Named after the day, and the time too if that file exists.
fs::path project_csv_path(const fs::path& root, std::string_view project_name, Instant now);
fs::path log_export_path(const fs::path& root, Instant now);

/// Creates a folder and its parents.
Result<> create_export_folder(const fs::path& folder);
/// Creates the missing folders and writes the file. A failure, or a stop, leaves an older file whole.
Result<> write_export(const fs::path& path, std::string_view bytes, const std::stop_token& stop);

}  // namespace korvalune
