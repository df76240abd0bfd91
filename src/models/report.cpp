/*
 * Ties the report types to the texts they are read and written by: a record pairs a key with a
 * member, an enumeration lists its values' texts. These functions keep no state, so the order of
 * calls does not matter. `ReportRecord` carries the JSON texts of the sections and the score,
 * where `ReportSummary` has one overall score and the project's name instead.
 */
#include "models/report.h"

namespace korvalune {

// The argument is unnamed because its type alone picks the overload. The texts follow the order of
// the enumerators, and position is all that links the two: "prospect" is first because `Prospect`
// is 0.
Enumeration enumeration(ReportKind) {
    return {"ReportKind", {"prospect", "client"}};
}

Enumeration enumeration(ReportStatus) {
    return {"ReportStatus", {"queued", "collecting", "complete", "failed"}};
}

// The last three fields are `defaulted()` because older reports were stored without them; a field
// added later needs the same mark if stored reports lack it.
Record<ReportRecord> ReportRecord::record() {
    return {"ReportRecord",
            {
                field("id", &ReportRecord::id),
                field("kind", &ReportRecord::kind),
                field("project_id", &ReportRecord::project_id),
                field("scan_id", &ReportRecord::scan_id),
                field("place_id", &ReportRecord::place_id),
                field("business_name", &ReportRecord::business_name),
                field("status", &ReportRecord::status),
                field("sections_json", &ReportRecord::sections_json),
                field("score_json", &ReportRecord::score_json),
                field("score_version", &ReportRecord::score_version),
                field("error", &ReportRecord::error),
                field("created_at", &ReportRecord::created_at),
                field("updated_at", &ReportRecord::updated_at),
                field("scan_keyword", &ReportRecord::scan_keyword).defaulted(),
                field("grid_spacing_meters", &ReportRecord::grid_spacing_meters).defaulted(),
                field("scan_completed_at", &ReportRecord::scan_completed_at).defaulted(),
            }};
}

Record<ReportSummary> ReportSummary::record() {
    return {"ReportSummary",
            {
                field("id", &ReportSummary::id),
                field("kind", &ReportSummary::kind),
                field("project_id", &ReportSummary::project_id),
                field("project_name", &ReportSummary::project_name),
                field("scan_id", &ReportSummary::scan_id),
                field("place_id", &ReportSummary::place_id),
                field("business_name", &ReportSummary::business_name),
                field("status", &ReportSummary::status),
                field("overall_score", &ReportSummary::overall_score),
                field("created_at", &ReportSummary::created_at),
                field("updated_at", &ReportSummary::updated_at),
                field("error", &ReportSummary::error),
            }};
}

}  // namespace korvalune
