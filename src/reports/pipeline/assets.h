#pragma once

#include "base/files.h"

/// A report's files, which live in "reports/<report id>" under the application's data folder. Ids and names
/// are checked before the file system is touched, and no link may lead out of the report's folder.
namespace korvalune {

/// The resolved path of an existing file.
Result<fs::path> asset_path(const fs::path& data_dir, std::string_view report_id, std::string_view name);

/// Writes the whole file, or nothing.
Result<> write_asset(const fs::path& data_dir, std::string_view report_id, std::string_view name,
                     std::string_view bytes);

/// Removes a report's folder with everything in it. One that does not exist counts as removed.
Result<> delete_report_assets(const fs::path& data_dir, std::string_view report_id);

}  // namespace korvalune
