#pragma once

#include "db/database.h"

/// A report as an assistant is shown it.
namespace korvalune {

/// All that is known of a report, and all that is left to fill or write. What cannot be read of its sections
/// or score is null.
Result<Json> report_get_impl(Database& db, const std::string& id);

/// The image files of a complete report: [{name, path, description, bytes}].
Result<Json> report_assets_impl(const fs::path& data_dir, Database& db, const std::string& id);

}  // namespace korvalune
