#pragma once

#include "base/files.h"

/// A report's files, which live in "reports/<report id>" under the application's data folder.
namespace korvalune {

/// 1 to 40 ASCII letters, digits and dashes, so that an id can never name another folder.
bool validate_report_id(std::string_view report_id);

/// Removes a report's folder with everything in it. One that does not exist counts as removed.
Result<> delete_report_assets(const fs::path& data_dir, std::string_view report_id);

}  // namespace korvalune
