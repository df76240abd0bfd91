#pragma once

#include "db/database.h"
#include "reports/render/render_input.h"

namespace korvalune {

/// Gathers all that rendering needs of a complete report. A scan, project or picture that has gone is left
/// out.
Result<RenderInput> build_render_input(Database& db, const fs::path& data_dir, const ReportRecord& report);

/// The contact that the report prints: each of the report's own, else the one of the settings.
void add_contact(RenderInput& input, const AppSettings& settings);

}  // namespace korvalune
