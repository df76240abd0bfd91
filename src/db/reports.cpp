/*
 * Keeps the rows of the reports table and the states they pass through: a report starts as queued,
 * moves on to collecting and then to complete, and can become failed from either of the first two.
 * Each update names the states it may start from in its WHERE clause, so a call that comes late or
 * out of turn changes no row, which the methods that return a bool report as false. Lists read a
 * narrow summary, single reports the full record.
 */
#include "base/random.h"
#include "base/text.h"
#include "base/time.h"
#include "db/connection.h"

namespace korvalune {
namespace {

// The left join keeps a report whose project has no row; its project name is then NULL.
const std::string select_summaries = R"sql(
    SELECT r.id, r.kind, r.project_id, p.name, r.scan_id, r.place_id, r.business_name, r.status, r.score_json,
           r.created_at, r.updated_at, r.error
    FROM reports r LEFT JOIN projects p ON p.id = r.project_id )sql";

void read_summary(Row& row, ListedReport& listed) {
    ReportSummary& report = listed.summary;
    row.read(report.id, report.kind, report.project_id, report.project_name, report.scan_id, report.place_id,
             report.business_name, report.status, listed.score_json, report.created_at, report.updated_at,
             report.error);
}

void read_report(Row& row, ReportRecord& report) {
    row.read(report.id, report.kind, report.project_id, report.scan_id, report.place_id, report.business_name,
             report.status, report.sections_json, report.score_json, report.score_version, report.error,
             report.created_at, report.updated_at, report.scan_keyword, report.grid_spacing_meters,
             report.scan_completed_at);
}

// Takes the connection instead of calling run, so that inserting and deleting can read the record
// within their own run.
std::optional<ReportRecord> query_report(Connection& db, const std::string& id) {
    return db.first(read_report, R"sql(
        SELECT id, kind, project_id, scan_id, place_id, business_name, status, sections_json, score_json,
               score_version, error, created_at, updated_at, scan_keyword, grid_spacing_meters,
               scan_completed_at
        FROM reports WHERE id = ?1)sql",
                    id);
}

}  // namespace

Result<ReportRecord> Database::insert_report_row(const NewReport& report) {
    return run([&](Connection& db) {
        const std::string id = new_uuid();
        // ?7 fills both created_at and updated_at, so the two are equal until the first update.
        db.execute(R"sql(
            INSERT INTO reports (id, kind, project_id, scan_id, place_id, business_name, status, created_at,
                                 updated_at, scan_keyword, grid_spacing_meters, scan_completed_at)
            VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'queued', ?7, ?7, ?8, ?9, ?10))sql",
                   id, report.kind, report.project_id, report.scan_id, report.place_id, report.business_name,
                   now_rfc3339(), report.scan_keyword, report.grid_spacing_meters, report.scan_completed_at);
        // The row was inserted just above under the same id, so there is a value to take. Reading
        // it back also gives the columns that the insert doesn't name.
        return query_report(db, id).value();
    });
}

Result<ProspectReport> Database::get_or_create_prospect_report(NewReport report) {
    report.kind = ReportKind::Prospect;
    // Trimmed before both the lookup and the insert; otherwise a stray space would make a second
    // report for the same place.
    report.place_id = std::string(trim(report.place_id));

    // Kept until the method returns, so that the lookup and the insert share one hold on the
    // connection. Without it, two callers could both find nothing and each insert a report.
    const auto hold = conn();
    const auto existing = TRY(run([&](Connection& db) {
        // A failed report doesn't count as existing, so asking again after a failure queues a new
        // one. A queued or collecting one does count, and is returned unfinished.
        return db.first(read_summary, select_summaries + R"sql(
            WHERE r.scan_id = ?1 AND r.place_id = ?2 AND r.kind = 'prospect' AND r.status != 'failed'
            ORDER BY r.created_at DESC LIMIT 1)sql",
                        report.scan_id, report.place_id);
    }));
    if (existing) return ProspectReport(*existing);
    return ProspectReport(TRY(insert_report_row(report)));
}

Result<std::optional<ReportRecord>> Database::get_report(const std::string& id) {
    return run([&](Connection& db) { return query_report(db, id); });
}

Result<std::vector<ListedReport>> Database::list_reports(const std::optional<std::string>& project_id,
                                                         std::optional<ReportKind> kind) {
    return run([&](Connection& db) {
        // An unset argument is NULL and filters nothing. Beyond 200 matches, the oldest are left
        // out.
        return db.all(read_summary, select_summaries + R"sql(
            WHERE (?1 IS NULL OR r.project_id = ?1) AND (?2 IS NULL OR r.kind = ?2)
            ORDER BY r.created_at DESC LIMIT 200)sql",
                      project_id, kind);
    });
}

// Of two calls for the same report only the first finds it queued and gets true, so the result
// tells a caller whether the report is its to collect.
Result<bool> Database::mark_report_collecting(const std::string& id) {
    return run([&](Connection& db) -> bool {
        return db.execute(
            "UPDATE reports SET status = 'collecting', updated_at = ?2 WHERE id = ?1 AND status = 'queued'",
            id, now_rfc3339());
    });
}

Result<bool> Database::complete_report(const std::string& id, const std::string& sections_json,
                                       const std::string& score_json, uint32_t score_version) {
    return run([&](Connection& db) -> bool {
        // A result that arrives after the report has failed finds no collecting row and is
        // dropped.
        return db.execute(R"sql(
            UPDATE reports
            SET status = 'complete', sections_json = ?2, score_json = ?3, score_version = ?4, error = NULL,
                updated_at = ?5
            WHERE id = ?1 AND status = 'collecting')sql",
                          id, sections_json, score_json, score_version, now_rfc3339());
    });
}

Result<bool> Database::fail_report(const std::string& id, const std::string& error) {
    return run([&](Connection& db) -> bool {
        return db.execute(R"sql(
            UPDATE reports SET status = 'failed', error = ?2, updated_at = ?3
            WHERE id = ?1 AND status IN ('queued', 'collecting'))sql",
                          id, error, now_rfc3339());
    });
}

// Replaces the results of a report that is already complete; its status stays as it is.
Result<bool> Database::set_report_sections(const std::string& id, const std::string& sections_json,
                                           const std::string& score_json, uint32_t score_version) {
    return run([&](Connection& db) -> bool {
        return db.execute(R"sql(
            UPDATE reports SET sections_json = ?2, score_json = ?3, score_version = ?4, updated_at = ?5
            WHERE id = ?1 AND status = 'complete')sql",
                          id, sections_json, score_json, score_version, now_rfc3339());
    });
}

Result<std::optional<std::string>> Database::get_report_extras_json(const std::string& id) {
    return run([&](Connection& db) {
        // COALESCE gives a report without extras a text too, so an empty optional means only that
        // there is no such report.
        return db.first(read_value<std::string>, "SELECT COALESCE(extra_json, '') FROM reports WHERE id = ?1",
                        id);
    });
}

Result<bool> Database::set_report_extras_json(const std::string& id, const std::string& extras_json) {
    return run([&](Connection& db) -> bool {
        return db.execute(
            "UPDATE reports SET extra_json = ?2, updated_at = ?3 WHERE id = ?1 AND status = 'complete'", id,
            extras_json, now_rfc3339());
    });
}

Result<std::optional<ReportRecord>> Database::delete_report(const std::string& id) {
    return run([&](Connection& db) {
        // Read before the row goes, so that the caller still gets the record of what was deleted.
        // An unknown id gives an empty optional.
        std::optional<ReportRecord> report = query_report(db, id);
        db.execute("DELETE FROM reports WHERE id = ?1", id);
        return report;
    });
}

// Has to run before this process queues or collects a report, since it fails each unfinished one,
// whoever works on it. Unfinished reports would otherwise keep their project and their scan from
// being deleted.
Result<int> Database::recover_interrupted_reports() {
    return run([](Connection& db) {
        return db.execute(R"sql(
            UPDATE reports SET status = 'failed', error = 'Interrupted by app restart', updated_at = ?1
            WHERE status IN ('queued', 'collecting'))sql",
                          now_rfc3339());
    });
}

}  // namespace korvalune
