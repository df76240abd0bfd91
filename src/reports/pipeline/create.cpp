/*
 * Creates report rows and queues the jobs that will fill them. Both ways of creating first check
 * the scan, the business and the project, then store a row, and only then queue a job, because the
 * job carries the id of the stored row. A row whose job is refused is deleted again. The prospect
 * path may get back a report that already existed, and then queues nothing.
 */
#include "reports/pipeline/create.h"

#include "base/text.h"
#include "reports/collectors/grid.h"
#include "reports/pipeline/listings.h"
#include "scanner/scan_engine.h"

namespace korvalune {
namespace {

Result<NewReport> resolve_report_business(Database& db, const std::string& scan_id, std::string_view place,
                                          ReportKind kind) {
    // Trimmed before the check, so an id of blanks alone is refused, and the trimmed form is what
    // gets matched and stored.
    const std::string place_id(trim(place));
    if (place_id.empty()) return fail("place_id is required");

    const std::optional<Scan> scan = TRY(explain(db.get_scan(scan_id), "database error loading scan: {}"));
    if (!scan) return fail("Scan {} not found", scan_id);
    TRY(require_completed(*scan));
    const auto results =
        TRY(explain(db.get_scan_results(scan_id), "database error loading scan results: {}"));
    // Built only for its refusal of a business that the scan never listed.
    TRY(build_map_visibility(*scan, results, place_id, scan->keyword, ""));

    const std::optional<Project> project =
        TRY(explain(db.get_project(scan->project_id), "database error loading project: {}"));
    if (!project) return fail("Project {} not found", scan->project_id);
    // The name is that of the business's first listing in the results, with the project's own name
    // as the fallback when there is none.
    const std::vector<BusinessResult> listings = listings_of(results, place_id);
    return NewReport{project->id,
                     scan_id,
                     place_id,
                     listings.empty() ? project->business_name : listings.front().name,
                     kind,
                     scan->keyword,
                     scan->grid_spacing_meters,
                     scan->completed_at};
}

// The project can vanish between being loaded and the insert, which then fails on its foreign key.
// That case is tested first, while the error still equals the database's constant; explain puts
// words around it.
template <class T>
Result<T> explain_insert(Result<T> inserted, const NewReport& report) {
    if (!inserted && inserted.error() == Database::foreign_key_failure)
        return fail("Project {} no longer exists", report.project_id);
    return explain(std::move(inserted), "database error creating report: {}");
}

Result<> enqueue_report_job(Database& db, ScanEngine& engine, const ReportRecord& report) {
    // On refusal the caller gets the queue's error. The outcome of the deletion is dropped, so
    // that it cannot hide the reason.
    const Result<> queued =
        engine.enqueue_report({report.id, report.project_id, report.scan_id, report.place_id});
    // A row that stays after all is failed at the next start.
    if (!queued) std::ignore = db.delete_report(report.id);
    return queued;
}

}  // namespace

Result<ReportRecord> create_report_kind_impl(Database& db, ScanEngine& engine, const std::string& scan_id,
                                             std::string_view place_id, ReportKind kind) {
    const NewReport wanted = TRY(resolve_report_business(db, scan_id, place_id, kind));
    const ReportRecord report = TRY(explain_insert(db.insert_report_row(wanted), wanted));
    TRY(enqueue_report_job(db, engine, report));
    return report;
}

Result<ProspectReport> create_prospect_report_idempotent(Database& db, ScanEngine& engine,
                                                         const std::string& scan_id,
                                                         std::string_view place_id) {
    const NewReport wanted = TRY(resolve_report_business(db, scan_id, place_id, ReportKind::Prospect));
    const ProspectReport report = TRY(explain_insert(db.get_or_create_prospect_report(wanted), wanted));
    // The variant holds a ReportRecord only when the row was made by this call. Queueing in the
    // other case would start a second job for a report that was there before.
    if (const auto* created = std::get_if<ReportRecord>(&report))
        TRY(enqueue_report_job(db, engine, *created));
    return report;
}

Result<> require_completed(const Scan& scan) {
    if (scan.status == ScanStatus::Completed) return {};
    return fail("Reports can only be generated from a completed scan (scan {} is '{}').", scan.id,
                word_of(scan.status));
}

}  // namespace korvalune
