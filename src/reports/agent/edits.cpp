/*
 * Changes the stored sections or extras of a complete report as one read, edit and write. Both
 * update functions take the store's hold, check the report's status, load the value and pass a
 * local copy to the caller's edit. Sections are then rescored, and extras validated, before the
 * single write. Reading the extras and refusing client audits do not require a complete report.
 */
#include "reports/agent/edits.h"

#include "reports/agent/extras_rules.h"
#include "reports/model/scoring.h"

namespace korvalune {
namespace {

tl::unexpected<EditError> failure(EditError::Cause cause, std::string text) {
    return fail_with(EditError(std::move(text), cause));
}

Result<ReportRecord, EditError> editable_report(Database& db, const std::string& id, std::string_view what) {
    std::optional<ReportRecord> report = TRY(db.get_report(id));
    if (!report) return failure(EditError::Cause::Gone, fmt::format("Report {} not found", id));
    if (report->status == ReportStatus::Failed) {
        return failure(EditError::Cause::Gone,
                       fmt::format("report collection failed, so there is nothing to edit (last error: {})",
                                   report->error.value_or("unknown")));
    }
    if (report->status != ReportStatus::Complete) {
        // A plain failure takes EditError's default cause, Other, which lets a caller tell a
        // report that may yet be ready from one that is gone.
        return fail("report still collecting — wait for collection to finish before editing {}", what);
    }
    return std::move(*report);
}

}  // namespace

Result<ReportScore, EditError> update_report_sections(Database& db, const std::string& id,
                                                      const std::function<Result<>(ReportSections&)>& edit) {
    // Held until the function returns, so that no other holder can write between the read and the
    // write and have its change overwritten.
    const auto hold = db.conn();
    const ReportRecord report = TRY(editable_report(db, id, "its data"));
    ReportSections sections = TRY(explain(from_json_text<ReportSections>(report.sections_json.value_or("")),
                                          "stored sections are unreadable: {}"));
    if (const Result<> edited = edit(sections); !edited)
        return failure(EditError::Cause::Refused, edited.error());

    const ReportScore score = compute_score(sections);
    // Sections, score and score version go in one call, so that the stored score is that of the
    // stored sections.
    TRY(db.set_report_sections(id, to_json_text(sections), to_json_text(score), current_score_version));
    return score;
}

Result<ReportExtras, EditError> update_report_extras(Database& db, const std::string& id,
                                                     const std::function<Result<>(ReportExtras&)>& edit) {
    const auto hold = db.conn();
    TRY(editable_report(db, id, "extras"));
    ReportExtras extras = TRY(get_report_extras(db, id));
    if (const Result<> edited = edit(extras); !edited)
        return failure(EditError::Cause::Refused, edited.error());

    // Checks all the extras, not only what the edit touched, so an older value that breaks a rule
    // also stops the write. The cause is then Other, not Refused.
    TRY(validate_extras(extras));
    TRY(db.set_report_extras_json(id, extras_to_json(extras)));
    return extras;
}

Result<ReportExtras> get_report_extras(Database& db, const std::string& id) {
    return extras_from_json(TRY(db.get_report_extras_json(id)).value_or(""));
}

Result<> client_audit_refusal(Database& db, const std::string& id) {
    const std::optional<ReportRecord> report = db.get_report(id).value_or(std::nullopt);
    if (!report || report->kind != ReportKind::Client) return {};
    return fail(
        "This is a client audit: it is data-only (no AI copy, extras, or rendered "
        "report). Read its sections and score with report_get and build the client report "
        "yourself.");
}

}  // namespace korvalune
