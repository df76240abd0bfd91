#pragma once

#include "commands/command.h"

namespace korvalune {

/// Writing exports: a scan's CSV where the caller says, and the page's pictures and texts into the export
/// folder.
Commands export_commands();

/// Writes the scan's results to a path that must pass `validate_export_path`.
Result<> export_csv_impl(AppState& app, const std::string& scan_id, const std::string& path);

}  // namespace korvalune
