#include "scanner/run_scan.h"

#include "base/log.h"
#include "base/text.h"
#include "scanner/daily_usage.h"
#include "scanner/dataforseo/api_scan.h"
#include "scanner/maps/browser_scan.h"

namespace korvalune {
namespace {

struct ScanFailure {
    std::string message;
    std::string_view log_event = "scan_failed";
};

Result<> begin(const ScanRun& run) {
    if (run.points.empty()) return fail("The project's grid has no points");
    TRY(explain(run.services.db.create_scan({
                    .id = run.job.scan_id,
                    .project_id = run.job.project.id,
                    .keyword = run.job.keyword,
                    .status = ScanStatus::Running,
                    .total_points = run.total(),
                    .grid_spacing_meters = run.job.project.grid_spacing_meters,
                    .started_at = now_rfc3339(),
                }),
                "Failed to store the scan: {}"));
    run.services.events.emit_event("scan-progress", run.progress(ScanStatus::Running));
    run.log(LogSeverity::Info, "scan_started",
            fmt::format("Scan of '{}' for '{}' started ({} points)", run.job.keyword, run.job.project.name,
                        run.total()),
            Json::object({{"origin", run.job.origin}}));
    return {};
}

bool goes_to_dataforseo(ScanRun& run, const std::stop_token& stop) {
    if (!run.job.settings.dataforseo_enabled) return false;
    const Result<> usable = check_dataforseo_account(run, stop);
    if (usable || stop.stop_requested()) return true;

    run.job.api_points_claim.release();
    run.log(LogSeverity::Warning, "api_scan_fallback",
            fmt::format("Scan of '{}' uses the browser instead of DataForSEO: {}", run.job.keyword,
                        usable.error()));
    run.services.events.emit_event("scan-notice",
                                   ScanNotice{run.job.scan_id, run.job.project.id, usable.error()});
    return false;
}

/// Enters a browser scan in the daily ledger, and answers its settings after the guardrail.
AppSettings count_browser_scan(ScanRun& run) {
    Database& db = run.services.db;
    AppSettings settings = run.job.settings;
    if (daily_scan_info(db.count_scans_today().value_or(0)).guardrail_active) settings.concurrency = 1;
    if (const Result<> recorded = db.record_scan_usage(run.job.scan_id, run.job.origin); !recorded) {
        print_diagnostic("[Scan] Failed to record the usage of {}: {}", run.job.scan_id, recorded.error());
    }
    run.job.native_claim.release();
    return settings;
}

PointResult to_point(size_t index, Result<MapListings> listings, std::string_view business_name) {
    if (!listings) return failed_point(index, listings.error());
    PointResult point = ranked_point(index, std::move(listings->businesses), business_name);
    if (!point.found && listings->cut_short) return failed_point(index, *listings->cut_short);
    return point;
}

Result<> run_in_browser(ScanRun& run, const std::stop_token& stop) {
    const BrowserScan scan{run.services.urls.maps, run.job.keyword, run.points, count_browser_scan(run)};
    // Searching on would only throw the points away.
    const auto on_point = [&](size_t index, Result<MapListings> listings) {
        run.process_point(to_point(index, std::move(listings), run.job.project.business_name));
        return run.stored_so_far();
    };
    return run_browser_scan(scan, run.services.clock, on_point, stop);
}

Result<void, ScanFailure> search_points(ScanRun& run) {
    std::stop_source interruption;
    const auto interrupt = [&] { interruption.request_stop(); };
    const std::stop_callback on_cancel(run.job.cancelled, interrupt);
    const std::stop_callback on_quit(run.quitting, interrupt);

    const bool uses_api = goes_to_dataforseo(run, interruption.get_token());
    if (run.should_stop()) return {};
    const Result<> searched =
        uses_api ? run_dataforseo_scan(run) : run_in_browser(run, interruption.get_token());
    if (searched) return {};
    return fail_with(ScanFailure{searched.error(), uses_api ? "dataforseo_scan_failed" : "scan_failed"});
}

std::optional<ScanFailure> attempt(ScanRun& run) {
    try {
        if (const Result<> begun = begin(run); !begun) return ScanFailure{begun.error()};
        if (const auto searched = search_points(run); !searched) return searched.error();
        if (const Result<> verdict = run.verdict(); !verdict) return ScanFailure{verdict.error()};
        return std::nullopt;
    } catch (const std::exception& error) {
        return ScanFailure{fmt::format("The scan stopped on an internal error: {}", error.what())};
    }
}

/// Drops the scans of the keyword that are now too many.
void prune(const ScanRun& run) {
    Database& db = run.services.db;
    // Not the job's settings: the user may have chosen to keep more since it was queued.
    const Result<AppSettings> settings = db.get_settings();
    const int64_t keep = settings ? settings->keep_last_scans_per_keyword : 0;
    const Result<int> pruned = settings ? db.prune_scans(run.job.project.id, run.job.keyword, keep)
                                        : Result<int>(fail(settings.error()));
    if (!pruned) {
        log_warning("[Scan] Failed to prune the scans before {}: {}", run.job.scan_id, pruned.error());
    } else if (*pruned > 0) {
        run.log(LogSeverity::Info, "scans_pruned",
                fmt::format("Deleted {} of '{}' (keeping the last {})", counted(*pruned, "old scan"),
                            run.job.keyword, keep));
    }
}

/// Answers the status that stands, which is not the one asked for when a cancel got to the row first.
Result<ScanStatus> store_final_status(const ScanRun& run, ScanStatus status, const std::string& ended_at) {
    Database& db = run.services.db;
    {
        // Whoever reads "completed" must find the project's ranks up to date.
        const auto hold = db.conn();
        if (!TRY(db.update_scan_status_if_terminal(run.job.scan_id, status, run.completed(), ended_at))) {
            return run.is_cancelled() ? ScanStatus::Cancelled : status;
        }
        if (status != ScanStatus::Completed) return status;
        if (const Result<> updated = db.update_last_scan_ranks(run.job.project.id, run.ranks()); !updated) {
            log_warning("[Scan] Failed to update the project after scan {}: {}", run.job.scan_id,
                        updated.error());
        }
    }
    // In short transactions of its own, so that other reads need not wait for all of it.
    prune(run);
    return status;
}

ScanOutcome finish(const ScanRun& run, std::optional<ScanFailure> failure) {
    ScanStatus status = failure ? ScanStatus::Failed : ScanStatus::Completed;
    if (run.is_cancelled()) status = ScanStatus::Cancelled;
    std::string ended_at = now_rfc3339();
    const Result<ScanStatus> stored = store_final_status(run, status, ended_at);
    if (!stored && !failure) failure = ScanFailure{"Failed to store the scan's status: " + stored.error()};

    ScanProgress end = run.progress(stored.value_or(ScanStatus::Failed));
    const std::string subject = fmt::format("Scan of '{}' for '{}'", run.job.keyword, run.job.project.name);
    if (end.status == ScanStatus::Failed) {
        end.message = failure->message;
        run.log(LogSeverity::Error, failure->log_event,
                fmt::format("{} failed: {}", subject, failure->message));
    } else {
        run.log(
            LogSeverity::Info, fmt::format("scan_{}", word_of(end.status)),
            fmt::format("{} {} ({} of {} points)", subject, word_of(end.status), end.completed, end.total));
    }
    return {end, stored.has_value(), std::move(ended_at)};
}

}  // namespace

std::optional<ScanOutcome> run_scan(const ScanServices& services, ScanJob& job,
                                    const std::stop_token& quitting) {
    ScanRun run(services, job, quitting);
    std::optional<ScanFailure> failure = attempt(run);
    if (failure && quitting.stop_requested()) return std::nullopt;
    return finish(run, std::move(failure));
}

}  // namespace korvalune
