/*
 * Creates the two kinds of report from finished scans: prospect reports for a business the caller
 * names, and audits of a project's own business. A prospect request normally goes through a check
 * for an existing report, and its reply says whether one was reused. An audit first has to settle
 * on a scan and a listing, and searches the project's completed scans by business name when no
 * listing is given. Both then hand the scan id, place id and kind to the report pipeline, which
 * works through the engine's queue.
 */
#include <algorithm>

#include "base/text.h"
#include "commands/client_report/history.h"
#include "mcp/tools/registry.h"
#include "ranking/names.h"
#include "reports/collectors/grid.h"
#include "reports/pipeline/create.h"
#include "reports/pipeline/stored.h"
#include "scanner/scan_engine.h"

namespace korvalune::mcp {
namespace {

// A rough allowance per job, used for nothing but the estimate in the reply.
constexpr size_t seconds_per_job = 90;
// Limits how many businesses the error message of a failed name match lists.
constexpr size_t businesses_suggested = 5;

// report_create unpacks these fields by position. The two ids have the same type, so reordering
// them here would swap them there without a compile error.
struct ReportCreateParam {
    std::string scan_id;
    std::string place_id;
    std::optional<bool> force_new;

    static Record<ReportCreateParam> record() {
        return {
            "ReportCreateParam",
            {
                field("scan_id", &ReportCreateParam::scan_id)
                    .described("The Korvalune ID of the COMPLETED scan to report from."),
                field("place_id", &ReportCreateParam::place_id)
                    .described(
                        "The Google Maps place_id of the business to report on — any business observed in "
                        "the scan's top_results, not just the project's own business."),
                field("force_new", &ReportCreateParam::force_new)
                    .described(
                        "Optional: true creates a new report even when one already exists for this scan "
                        "and business. Default false returns the existing queued, collecting or complete "
                        "report instead of a duplicate."),
            }};
    }
};

struct ClientAuditCreateParam {
    std::string project_id;
    std::optional<std::string> scan_id;
    std::optional<std::string> place_id;

    static Record<ClientAuditCreateParam> record() {
        return {
            "ClientAuditCreateParam",
            {
                field("project_id", &ClientAuditCreateParam::project_id)
                    .described("The Korvalune ID of the client's project."),
                field("scan_id", &ClientAuditCreateParam::scan_id)
                    .described("Optional completed scan to audit from. Default: the project's most recent "
                               "completed scan."),
                field("place_id", &ClientAuditCreateParam::place_id)
                    .described(
                        "Optional place_id of the client's business in that scan. Default: the scan "
                        "business whose name matches the project's business_name as the scan's ranks "
                        "do (ignoring case, accents, punctuation and spacing, with \"&\" as \"and\")."),
            }};
    }
};

ToolResult created_reply(AppState& app, const ReportRecord& report) {
    // The count is taken after the report was queued. It can already be zero if the worker has
    // picked the job up, so it is raised to at least 1.
    const size_t position = std::max<size_t>(app.engine.queued_jobs(), 1);
    // The report is queued by now, so a failure here must not fail the call.
    const bool is_busy = app.db.has_in_flight_job().value_or(false);
    Json reply = report;
    reply.set("reused", false);
    reply.set("queue_position", position);
    // A running job counts as one more place. Position 2 with a job in progress gives 3 times 90,
    // or 270 seconds, and position 1 on an idle queue gives 90.
    reply.set("estimate_seconds", (position + is_busy) * seconds_per_job);
    reply.set("estimate_note",
              "Rough; the running job and queued jobs ahead add their own time. Use report_get "
              "with wait_seconds instead of a polling loop.");
    return json_result(reply);
}

ToolResult report_create(AppState& app, const ReportCreateParam& arguments) {
    const auto& [scan_id, place_id, force_new] = arguments;
    // Skips the search for an existing report and always asks for a new one, so the reply has the
    // shape of a fresh creation.
    if (force_new.value_or(false)) {
        return created_reply(
            app, TRY(create_report_kind_impl(app.db, app.engine, scan_id, place_id, ReportKind::Prospect)));
    }
    const ProspectReport report =
        TRY(create_prospect_report_idempotent(app.db, app.engine, scan_id, place_id));
    // The result holds either the full record of a report just made or the listed form of one that
    // already existed, and the type held is what tells the two cases apart.
    if (const auto* created = std::get_if<ReportRecord>(&report)) return created_reply(app, *created);

    Json reply = summary_of(std::get<ListedReport>(report));
    reply.set("reused", true);
    reply.set("note",
              "A report for this scan and business already exists, so it was returned instead "
              "of a duplicate. Pass force_new: true for a fresh one.");
    return json_result(reply);
}

/// The scan that was named, or else the project's completed scans, newest first. Never empty.
Result<std::vector<Scan>, ToolFailure> scans_to_audit(Database& db, const Project& project,
                                                      const std::optional<std::string>& scan_id) {
    if (scan_id) {
        const std::optional<Scan> scan = TRY(db.get_scan(*scan_id));
        if (!scan) return refuse(fmt::format("Scan {} not found", *scan_id));
        // Without this check, an audit filed for one client could be built from another project's
        // scan.
        if (scan->project_id != project.id)
            return refuse(fmt::format("Scan {} belongs to another project", *scan_id));
        return std::vector{*scan};
    }
    std::vector<Scan> scans = TRY(db.get_scans_by_project(project.id));
    std::erase_if(scans, [](const Scan& scan) { return scan.status != ScanStatus::Completed; });
    // Callers rely on a non-empty list: client_audit_create takes its front, and match_client
    // dereferences suggestions that are filled in only inside its loop.
    if (scans.empty()) return refuse("This project has no completed scan to audit from yet.");
    // The order decides the outcome, because the front is the default scan and match_client stops
    // at the first match. Scans with an equal completed_at keep the order in which the database
    // gave them.
    std::ranges::stable_sort(scans, std::greater(), &Scan::completed_at);
    return scans;
}

// Takes the first entries in the order received and does no ranking of its own, so the order set
// by observed_businesses is what makes them the most visible. Of 8 businesses the first 5 are
// listed, each as a name followed by its place_id in brackets.
std::string most_visible(const std::vector<AvailableBusiness>& businesses) {
    std::vector<std::string> entries;
    for (size_t index = 0; index < std::min(businesses.size(), businesses_suggested); ++index) {
        entries.push_back(fmt::format("{} ({})", businesses[index].name, businesses[index].place_id));
    }
    return entries.empty() ? "none" : join(entries, ", ");
}

struct AuditTarget {
    std::string scan_id;
    std::string place_id;
};

/// The first of the scans that lists a business of the client's name. `searched` names them in the error.
Result<AuditTarget> match_client(Database& db, const std::string& name, const std::vector<Scan>& scans,
                                 std::string_view searched) {
    std::optional<std::string> suggestions;
    for (const Scan& scan : scans) {
        // Needed for a scan that the caller named, since scans_to_audit filters by status only
        // when it gathers the scans itself.
        TRY(require_completed(scan));
        const std::vector<AvailableBusiness> businesses =
            observed_businesses(TRY(db.get_scan_results(scan.id)));
        // The scan id and place_id are returned as a pair from the same scan, so the report is
        // built from a scan that really lists the business. If the newest of three scans has no
        // match and the second does, the second is used and the third is not read.
        for (const AvailableBusiness& business : businesses) {
            // As the scan's ranks found the client, or an audit would miss a client that they found.
            if (names_match(business.name, name)) return AuditTarget{scan.id, business.place_id};
        }
        // Set on the first pass only, so the suggestions come from the newest scan, or from the
        // named one.
        if (!suggestions) suggestions = most_visible(businesses);
    }
    return fail(
        "No business named '{}' was observed in {}. Pass place_id for the client's "
        "listing. Most visible businesses in the latest scan: {}",
        name, searched, *suggestions);
}

// Settles the target in two steps: first the scans that may be used, then the listing. An explicit
// place_id is paired with the first of those scans, and the name search is skipped.
ToolResult client_audit_create(AppState& app, const ClientAuditCreateParam& arguments) {
    const Project project = TRY(client_report::load_project(app.db, arguments.project_id));
    const std::optional<std::string> scan_id = non_blank(arguments.scan_id);
    const std::vector<Scan> scans = TRY(scans_to_audit(app.db, project, scan_id));

    AuditTarget target{scans.front().id, non_blank(arguments.place_id).value_or("")};
    // An empty place_id stands for one that was not given. The match then replaces the whole
    // target, so the scan may become an older one than the front of the list.
    if (target.place_id.empty()) {
        // This wording ends up in the error message, so that a caller who named one scan is not
        // told that all of them were searched.
        const std::string searched = scan_id ? "scan " + *scan_id : "any of the project's completed scans";
        target = TRY(or_refuse(match_client(app.db, project.business_name, scans, searched)));
    }
    // Goes directly to creation without the reuse check of report_create, and returns the record
    // without queue figures.
    return json_result(TRY(
        create_report_kind_impl(app.db, app.engine, target.scan_id, target.place_id, ReportKind::Client)));
}

}  // namespace

// The reply fields listed for report_create are set by hand in created_reply and report_create, so
// a field added or renamed there has to be changed in this text too.
Tools report_creation_tools() {
    return {
        tool("report_create", report_create,
             "Create a PROSPECT report (a sales pitch) for one business observed in a "
             "completed scan. For a client's own business use client_audit_create instead. The "
             "business is any place_id from the scan's top_results — a competitor, not just "
             "the project's own business — which is the point: these reports are sales pitches "
             "FOR prospecting. Collection runs on the app's single-worker serial queue and "
             "takes a minute or two: wait with report_get(id, wait_seconds) until status is "
             "\"complete\". Idempotent: when a queued, collecting or complete report already "
             "exists for this scan and place_id it is returned with reused: true instead of a "
             "duplicate (force_new: true skips the reuse check and makes a fresh one). The two "
             "paths return different shapes: a fresh create returns the full report row plus "
             "reused: false, queue_position (at least 1), estimate_seconds and estimate_note; "
             "a reuse returns the lighter summary row only — id, project_id, project_name, "
             "scan_id, place_id, business_name, status, overall_score, created_at, updated_at, "
             "error, kind — plus reused: true and note."),
        tool("client_audit_create", client_audit_create,
             "Create a CLIENT AUDIT for a project's own business: the same Google profile, "
             "website, speed and score collection as a prospect report, but data-only (no AI "
             "copy, no outreach, no rendered pitch). Use it to add profile and website health "
             "to an agent-built client report. Without scan_id it uses the newest completed "
             "scan that lists the client's business (matched by name); pass place_id when the "
             "name doesn't match exactly (the error lists the scan's closest businesses). "
             "Collection runs on the single-worker queue (a minute or two): poll report_get "
             "until status is complete, then read its sections and score. Returns the created "
             "report row (kind client)."),
    };
}

}  // namespace korvalune::mcp
