#include "reports/pipeline/stored.h"

namespace korvalune {

Result<ReportRecord> require_report(Database& db, const std::string& id) {
    std::optional<ReportRecord> report = TRY(db.get_report(id));
    if (!report) return fail("Report {} not found", id);
    return std::move(*report);
}

Result<ReportRecord> load_complete_report(Database& db, const std::string& id, std::string_view doing,
                                          std::optional<std::string_view> if_failed) {
    ReportRecord report = TRY(require_report(db, id));
    if (report.status == ReportStatus::Complete) return report;
    if (report.status == ReportStatus::Failed && if_failed) {
        return fail("report collection failed, so there is {} (last error: {})", *if_failed,
                    report.error.value_or("unknown"));
    }
    return fail("report still collecting — wait for collection to finish before {} (status: {})", doing,
                word_of(report.status));
}

Result<ReportSections> sections_of(const ReportRecord& report) {
    return explain(from_json_text<ReportSections>(report.sections_json.value_or("null")),
                   "stored report sections are unreadable: {}");
}

Result<ReportScore> score_of(const ReportRecord& report) {
    return explain(from_json_text<ReportScore>(report.score_json.value_or("null")),
                   "stored report score is unreadable: {}");
}

std::optional<std::string> top_competitor_name(const ReportSections& sections) {
    const auto& table = sections.map_visibility.competitor_table;
    return table.empty() ? std::nullopt : std::optional(table.front().name);
}

}  // namespace korvalune
