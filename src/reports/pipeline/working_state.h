#pragma once

#include "db/database.h"
#include "reports/agent/ai_guide.h"

/// A report as an assistant is shown it.
namespace korvalune {

/// All that is known of a report, and all that is left to fill or write. What cannot be read of its sections
/// or score is null.
Result<Json> report_get_impl(Database& db, const std::string& id);

/// What is still to be done before a report is rendered: the texts that an assistant writes, then the contact
/// and the map picture that the leave-behind cannot do without. None for a client audit, which is never
/// rendered.
Result<std::vector<ReportNeed>> report_needs(Database& db, const ReportRecord& report,
                                             const ReportExtras& extras);

/// The image files of a complete report: [{name, path, description, bytes}].
Result<Json> report_assets_impl(const fs::path& data_dir, Database& db, const std::string& id);

}  // namespace korvalune
