/*
 * Saves exports to disk in two ways. Pictures, project CSVs and log texts arrive finished from the
 * page, are checked, and go to a path built under the current export root; the path is returned so
 * that the page can show it. A single scan's CSV is built here from the database and goes to a
 * path that the caller names, which must first pass validate_export_path.
 */
#include "commands/export.h"

#include "base/base64.h"
#include "base/png.h"
#include "commands/export_folder.h"
#include "commands/lookups.h"
#include "exports/path_gate.h"
#include "exports/scan_csv.h"

namespace korvalune {
namespace {

// 40 MiB, or 41,943,040 bytes. For pictures it is held against the decoded bytes, which are about
// three quarters of the base64 text.
constexpr size_t max_export_bytes = 40 * 1024 * 1024;

Result<std::string> decode_image(const std::string& png_base64) {
    Result<std::string> image = decode_base64(png_base64);
    if (!image) return fail("The exported image could not be decoded");
    if (image->size() > max_export_bytes) return fail("The exported image is too large to save");
    // Checks the signature alone, so a damaged picture that starts like a PNG still passes.
    if (!has_png_signature(*image)) return fail("The exported image is not a valid PNG");
    return image;
}

Result<> check_size(const std::string& text) {
    if (text.size() > max_export_bytes) return fail("The export is too large to save");
    return {};
}

Result<std::string> save_scan_image(AppState& app, const std::string& scan_id, const std::string& png_base64,
                                    const std::optional<std::string>& variant) {
    // Decoding comes first, so a bad picture is refused before any database read or file write.
    const std::string image = TRY(decode_image(png_base64));
    const Scan scan = TRY(require_scan(app.db, scan_id));
    const Project project = TRY(require_project(app.db, scan.project_id));
    const std::vector<Scan> project_scans = TRY(app.db.get_scans_by_project(project.id));
    const ExportRoot root = TRY(current_export_root(app));
    const std::string path =
        scan_image_path(root.path, project.name, scan, project_scans, variant, app.desktop.clock.now());
    // The log entry follows the write, so a failed export leaves no entry that says it was made.
    TRY(write_export(path, image, app.quitting));
    app.db.log(LogCategory::Export, LogSeverity::Info, "scan_image_exported",
               "Map image exported to " + path);
    return path;
}

Result<std::string> save_project_csv(AppState& app, const std::string& project_id, const std::string& csv) {
    TRY(check_size(csv));
    const Project project = TRY(require_project(app.db, project_id));
    const ExportRoot root = TRY(current_export_root(app));
    const std::string path = project_csv_path(root.path, project.name, app.desktop.clock.now());
    TRY(write_export(path, csv, app.quitting));
    app.db.log(LogCategory::Export, LogSeverity::Info, "scans_csv_exported", "Scans exported to " + path);
    return path;
}

// Unlike the other two saves into the folder, this one adds no log entry of its own.
Result<std::string> save_log_export(AppState& app, const std::string& text) {
    TRY(check_size(text));
    const ExportRoot root = TRY(current_export_root(app));
    const std::string path = log_export_path(root.path, app.desktop.clock.now());
    TRY(write_export(path, text, app.quitting));
    return path;
}

}  // namespace

Commands export_commands() {
    return {
        command("export_csv", export_csv_impl, "scanId", "path"),
        command("save_scan_image", save_scan_image, "scanId", "pngBase64", "variant"),
        command("save_project_csv", save_project_csv, "projectId", "csv"),
        command("save_log_export", save_log_export, "text"),
    };
}

Result<> export_csv_impl(AppState& app, const std::string& scan_id, const std::string& path) {
    const Scan scan = TRY(require_scan(app.db, scan_id));
    const Project project = TRY(require_project(app.db, scan.project_id));
    const std::vector<ScanResult> results = TRY(app.db.get_scan_results(scan_id));
    // The write must use the path returned by the check, not the caller's text, so that the file
    // written is the one that was checked.
    const fs::path target = TRY(validate_export_path(app.desktop.folders, path, "csv"));
    return write_file(target, scan_csv(project, results), FileAccess::Usual, app.quitting);
}

}  // namespace korvalune
