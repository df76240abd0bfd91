#pragma once

#include "commands/command.h"
#include "exports/export_folder.h"

namespace korvalune {

/// Showing, choosing and opening the export folder.
Commands export_folder_commands();

/// The export folder as the settings name it now.
Result<ExportRoot> current_export_root(AppState& app);

}  // namespace korvalune
