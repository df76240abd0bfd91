/*
 * Fetches stored reports and turns their JSON texts into typed sections and scores, with errors
 * worded for a reader. A record is fetched first and parsed afterwards by separate calls, so a
 * report can load well and still have sections or a score that do not parse. Listing is more
 * lenient than reading one score: a score that does not parse costs a summary its overall, not the
 * list its result.
 */
#include "reports/pipeline/stored.h"

namespace korvalune {

Result<ReportRecord> require_report(Database& db, const std::string& id) {
    std::optional<ReportRecord> report = TRY(db.get_report(id));
    // A failing query has already returned through TRY, so an empty optional here means that the
    // query worked and found no such id.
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
    // An absent text is handed to the parser as JSON null, so the parser decides on absence as
    // well as on malformed text.
    return explain(from_json_text<ReportSections>(report.sections_json.value_or("null")),
                   "stored report sections are unreadable: {}");
}

Result<ReportScore> score_of(const ReportRecord& report) {
    return explain(from_json_text<ReportScore>(report.score_json.value_or("null")),
                   "stored report score is unreadable: {}");
}

ReportSummary summary_of(ListedReport listed) {
    const Result<ReportScore> score = from_json_text<ReportScore>(listed.score_json.value_or("null"));
    // The parse error is dropped here, so one bad row cannot fail the whole of list_reports.
    listed.summary.overall_score = score ? std::optional(score->overall) : std::nullopt;
    return std::move(listed.summary);
}

Result<std::vector<ReportSummary>> list_reports(Database& db, const std::optional<std::string>& project_id,
                                                std::optional<ReportKind> kind) {
    std::vector<ReportSummary> summaries;
    for (ListedReport& listed : TRY(db.list_reports(project_id, kind))) {
        summaries.push_back(summary_of(std::move(listed)));
    }
    return summaries;
}

std::optional<std::string> top_competitor_name(const ReportSections& sections) {
    // The test for an empty table must come first, since front() on an empty container is
    // undefined.
    const auto& table = sections.map_visibility.competitor_table;
    return table.empty() ? std::nullopt : std::optional(table.front().name);
}

}  // namespace korvalune
