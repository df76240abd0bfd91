/*
 * Runs one report job from a completed scan to a stored score. run_collection() carries a
 * Collection through the steps: the scan's results fill the map section, the browser steps add the
 * profile and website sections, the pictures are written to files, and the sections are scored and
 * stored. The order matters, since later steps read what earlier ones left in the collection. A
 * returned error ends the job, while a picture that cannot be stored or a page that does not open
 * costs just a part of the report.
 */
#include "reports/pipeline/collect.h"

#include "base/log.h"
#include "base/text.h"
#include "browser/browser_manager.h"
#include "ranking/grid.h"
#include "reports/collectors/grid.h"
#include "reports/model/scoring.h"
#include "reports/pipeline/assets.h"
#include "reports/pipeline/collection.h"
#include "reports/pipeline/images.h"
#include "reports/pipeline/listings.h"

namespace korvalune {
namespace {

// The job names the scan by id, so the scan may be gone or no longer completed by now; either ends
// the report.
Result<Scan> load_scan(Database& db, const std::string& id) {
    const std::optional<Scan> scan = TRY(explain(db.get_scan(id), "database error loading scan: {}"));
    if (!scan) return fail("scan {} not found — the scan data required by this report is missing", id);
    if (scan->status != ScanStatus::Completed) {
        return fail("scan {} is no longer completed (status: '{}'); report aborted", id,
                    word_of(scan->status));
    }
    return *scan;
}

Result<> collect_map_visibility(Collection& collection) {
    Database& db = collection.context.db;
    const Scan scan = TRY(load_scan(db, collection.job.scan_id));
    // Kept in the collection and not just used here, because collect_with_browser() takes the
    // business's listings from these results.
    collection.results =
        TRY(explain(db.get_scan_results(scan.id), "database error loading scan results: {}"));

    collection.emit_stage("grid");
    MapVisibilitySection& section = collection.sections.map_visibility;
    section = TRY(build_map_visibility(scan, collection.results, collection.job.place_id, scan.keyword,
                                       collection.collected_at));
    // The job goes on with a blocker and not an error: the profile and website can still be
    // collected, and run_collection() skips the grid pictures.
    if (section.total_points == 0) {
        collection.add_blocker(ReportCategory::MapVisibility, "not_searched",
                               fmt::format("None of the scan's {} could be searched.",
                                           counted(collection.results.size(), "grid point")));
    }

    // The project's grid may have been changed since the scan.
    const std::optional<Project> project = db.get_project(collection.job.project_id).value_or(std::nullopt);
    // A scan of 25 points against a project since changed to 49 leaves size and shape as
    // build_map_visibility() set them, since the new ones would describe another grid. A failed
    // load of the project is treated as no project.
    if (project && std::ssize(generate_grid(*project)) == scan.total_points) {
        section.grid_size = static_cast<uint32_t>(project->grid_size);
        section.grid_shape = project->grid_shape;
    }
    return {};
}

Result<> collect_with_browser(Collection& collection) {
    const std::string& id = collection.job.report_id;
    collection.emit_stage("gbp");
    const AppSettings settings =
        TRY(explain(collection.context.db.get_settings(), "database error loading settings: {}"));
    // Without a browser the job fails, unlike the failed page below, which is passed on as a null
    // pointer.
    BrowserManager browser =
        TRY(explain(launch_browser(settings.chrome_path, collection.quitting),
                    "Chrome is required to collect the Google Business Profile and website-speed "
                    "sections, but the browser could not be launched: {}. Install Google Chrome (or "
                    "set its location in Settings) and try again."));

    BrowserResult<Page> opened = browser.new_page();
    if (!opened)
        print_diagnostic("[ReportQueue] New page failed for {} ({}); GBP panel/performance degrading", id,
                         opened.error().message);
    // Points into opened, which must therefore stay alive and unmoved until the collectors are
    // done.
    Page* const page = opened ? &*opened : nullptr;

    collect_profile(collection, page);
    // Reads the profile section, so collect_profile() has to run first.
    const auto url = resolve_website_url(collection.sections.google_profile,
                                         listings_of(collection.results, collection.job.place_id));
    audit_website(collection, url);
    // The place page is the map service's own, which may be on this machine; a stranger's site is not.
    measure_speed(collection, url, page ? &browser : nullptr);
    audit_website_as_loaded(collection);
    // The steps since the launch do not return early from this function; a TRY among them would
    // skip this call.
    browser.shutdown("report_complete report_id=" + id);
    return {};
}

void store_pictures(Collection& collection) {
    const std::string& id = collection.job.report_id;
    // A failed write is logged and gives none, so the section names no file that was not stored,
    // and the report can still be completed.
    const auto store = [&](std::string_view label, const char* name,
                           std::string_view bytes) -> std::optional<std::string> {
        const Result<> written = write_asset(collection.context.data_dir, id, name, bytes);
        if (written) return name;
        print_diagnostic("[ReportQueue] {} write degraded for {}: {}", label, id, written.error());
        return std::nullopt;
    };

    collection.emit_stage("assets");
    ReportSections& sections = collection.sections;
    if (const auto& grid = collection.grid) {
        sections.map_visibility.grid_asset = store("Grid asset", "grid.png", grid->png);
        // Set just with a stored grid, so that theme and zoom do not describe a picture that the
        // report lacks.
        if (sections.map_visibility.grid_asset) sections.grid_capture = {grid->theme, grid->zoom};
    }
    if (const auto& grid = collection.competitor_grid) {
        sections.map_visibility.competitor_grid_asset =
            store("Competitor grid asset", "grid-competitor.png", grid->png);
    }
    // Shrunk now for the report's pages, they are at hand when the assistant first renders it.
    for (const std::optional<CapturedGrid>* grid : {&collection.grid, &collection.competitor_grid}) {
        if (*grid) downscale_png_for_inline((*grid)->png, inline_grid_width);
    }
    if (const auto& images = collection.screenshots) {
        sections.website_speed.mobile_screenshot =
            store("Mobile screenshot", "screenshot-mobile.jpg", images->mobile);
        sections.website_speed.desktop_screenshot =
            store("Desktop screenshot", "screenshot-desktop.jpg", images->desktop);
    }
}

// The sections must be final by now, file names included, since they are scored and written here.
// When complete_report() answers false, the report has left the collecting state, so the score is
// dropped and the job fails.
Result<ReportScore> assemble_and_complete(Database& db, const std::string& id,
                                          const ReportSections& sections) {
    const ReportScore score = compute_score(sections);
    const bool completed = TRY(
        explain(db.complete_report(id, to_json_text(sections), to_json_text(score), current_score_version),
                "database error completing report: {}"));
    if (!completed)
        return fail(
            "report {} was no longer in the collecting state (recovered or deleted); completion skipped", id);
    return score;
}

}  // namespace

Result<> run_collection(const ReportJobContext& context, const ReportJob& job,
                        const std::stop_token& quitting) {
    Collection collection{context, job, quitting, format_rfc3339(context.clock.now())};
    collection.emit_stage("starting", "collecting report for scan " + job.scan_id);
    // False means that there is no report left to collect. Nothing has been gathered yet, so the
    // job ends as a success, unlike the same finding in assemble_and_complete().
    if (!TRY(explain(context.db.mark_report_collecting(job.report_id),
                     "database error starting report collection: {}"))) {
        print_diagnostic(
            "[ReportQueue] Report {} was recovered or deleted before collection; aborting cleanly",
            job.report_id);
        return {};
    }

    TRY(collect_map_visibility(collection));
    // A map of points that were never searched would show nothing true.
    if (collection.sections.map_visibility.total_points > 0) capture_grids(collection);
    TRY(collect_with_browser(collection));
    // Quitting cuts every collector short, and must not pass for a website that could not be reached.
    if (quitting.stop_requested()) return fail("collection was interrupted");
    // Comes after the check for quitting, so a job found interrupted there writes no pictures, and
    // before scoring, which stores the file names set here.
    store_pictures(collection);

    collection.emit_stage("scoring");
    const ReportScore score = TRY(assemble_and_complete(context.db, job.report_id, collection.sections));
    collection.emit_stage("complete", fmt::format("overall score {} over {}", score.overall,
                                                  counted(score.assessed_categories, "assessed category",
                                                          "assessed categories")));
    return {};
}

}  // namespace korvalune
