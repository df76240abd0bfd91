#include "scanner/scan_run.h"

#include "base/log.h"
#include "base/random.h"
#include "ranking/grid.h"

namespace korvalune {
namespace {

constexpr size_t listings_in_events = 5;

}  // namespace

ScanRun::ScanRun(const ScanServices& services, ScanJob& job, std::stop_token quitting)
    : services(services),
      job(job),
      points(generate_grid(job.project)),
      quitting(std::move(quitting)),
      ranks_(points.size()) {}

std::optional<ScanResult> ScanRun::save_point(PointResult point) {
    const GridPoint& place = points.at(point.point_index);
    ScanResult result{
        .id = new_uuid(),
        .scan_id = job.scan_id,
        .latitude = place.latitude,
        .longitude = place.longitude,
        .rank = point.rank,
        .found = point.found,
        .top_results = std::move(point.top_results),
        .error = std::move(point.error),
        .scanned_at = now_rfc3339(),
        .is_center = point.point_index == 0,
    };
    if (const Result<> saved = services.db.save_scan_result(result); !saved) {
        print_diagnostic(
            "[Scan] Failed to save scan result for {} (point {}/{}): {} — not counted as completed",
            job.scan_id, point.point_index, total(), saved.error());
        save_error_ = saved.error();
        return std::nullopt;
    }

    ranks_[point.point_index] = result.rank;
    ++completed_;
    if (result.error) ++failed_;
    if (!first_point_error_) first_point_error_ = result.error;
    return result;
}

void ScanRun::process_point(PointResult point) {
    std::optional<ScanResult> saved = save_point(std::move(point));
    if (!saved || is_cancelled()) return;

    if (const Result<> counted = services.db.update_scan_progress(job.scan_id, completed_); !counted) {
        print_diagnostic("[Scan] Failed to persist progress for {}: {}", job.scan_id, counted.error());
    }
    saved->top_results.resize(std::min(saved->top_results.size(), listings_in_events));
    ScanProgress event = progress(ScanStatus::Running);
    event.current_result = std::move(saved);
    services.events.emit_event("scan-progress", event);
}

Result<> ScanRun::verdict() const {
    if (save_error_) {
        return fail("Only {} of {} points could be saved: {}", completed_, total(), *save_error_);
    }
    if (completed_ < total()) {
        return fail("The scan stopped after {} of {} points: {}", completed_, total(),
                    first_point_error_.value_or("no reason was given"));
    }
    if (failed_ == total()) return fail("All {} points failed: {}", total(), first_point_error_.value_or(""));
    return {};
}

ScanProgress ScanRun::progress(ScanStatus status) const {
    return {job.scan_id, job.project.id, job.keyword, completed_, total(), std::nullopt, status};
}

void ScanRun::log(LogSeverity severity, std::string_view event, std::string_view description,
                  Json details) const {
    details.set("scan_id", job.scan_id);
    details.set("project_id", job.project.id);
    details.set("keyword", job.keyword);
    services.db.log(LogCategory::Scan, severity, event, description, details);
}

}  // namespace korvalune
