#pragma once

#include "db/database.h"
#include "reports/model/score.h"
#include "reports/model/sections.h"

/// Reading a stored report, with the errors that an assistant is told.
namespace korvalune {

Result<ReportRecord> require_report(Database& db, const std::string& id);

/// `doing` ends "wait for collection to finish before …". With `if_failed`, which ends "report collection
/// failed, so there is …", a failed report gets words of its own.
Result<ReportRecord> load_complete_report(Database& db, const std::string& id, std::string_view doing,
                                          std::optional<std::string_view> if_failed = {});

constexpr bool is_unfinished(ReportStatus status) {
    return status == ReportStatus::Queued || status == ReportStatus::Collecting;
}

Result<ReportSections> sections_of(const ReportRecord& report);
Result<ReportScore> score_of(const ReportRecord& report);

/// The summary with the overall of its score, if that reads as a whole.
ReportSummary summary_of(ListedReport listed);
/// `Database::list_reports`, with the overall of each score read as `score_of` reads it.
Result<std::vector<ReportSummary>> list_reports(Database& db, const std::optional<std::string>& project_id,
                                                std::optional<ReportKind> kind);

/// The first of the competitor table.
std::optional<std::string> top_competitor_name(const ReportSections& sections);

}  // namespace korvalune
