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

ScanResult ScanRun::to_result(PointResult point) const {
    const GridPoint& place = points.at(point.point_index);
    return {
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
}

std::vector<ScanResult> ScanRun::save_points(std::vector<PointResult> points) {
    std::vector<size_t> indices;
    std::vector<ScanResult> results;
    for (PointResult& point : points) {
        indices.push_back(point.point_index);
        results.push_back(to_result(std::move(point)));
    }
    // Together when they can be; otherwise each on its own, so that a point that cannot be stored costs only
    // itself.
    std::vector<Result<>> outcomes;
    if (results.size() > 1 && services.db.save_scan_results(results)) {
        outcomes.resize(results.size());
    } else {
        for (const ScanResult& result : results) {
            outcomes.push_back(services.db.save_scan_result(result));
        }
    }

    std::vector<ScanResult> saved;
    for (size_t each = 0; each < results.size(); ++each) {
        if (!outcomes[each]) {
            print_diagnostic(
                "[Scan] Failed to save scan result for {} (point {}/{}): {} — not counted as completed",
                job.scan_id, indices[each], total(), outcomes[each].error());
            save_error_ = outcomes[each].error();
            continue;
        }
        ScanResult& result = saved.emplace_back(std::move(results[each]));
        ranks_[indices[each]] = result.rank;
        ++completed_;
        if (result.error) ++failed_;
        if (!first_point_error_) first_point_error_ = result.error;
    }
    return saved;
}

void ScanRun::process_point(PointResult point) {
    std::vector<PointResult> one;
    one.push_back(std::move(point));
    process_points(std::move(one));
}

void ScanRun::process_points(std::vector<PointResult> points) {
    std::vector<ScanResult> saved = save_points(std::move(points));
    if (saved.empty() || is_cancelled()) return;

    if (const Result<> counted = services.db.update_scan_progress(job.scan_id, completed_); !counted) {
        print_diagnostic("[Scan] Failed to persist progress for {}: {}", job.scan_id, counted.error());
    }
    ScanProgress event = progress(ScanStatus::Running);
    event.completed -= static_cast<int32_t>(saved.size());
    for (ScanResult& result : saved) {
        result.top_results.resize(std::min(result.top_results.size(), listings_in_events));
        ++event.completed;
        event.current_result = std::move(result);
        services.events.emit_event("scan-progress", event);
    }
}

Result<> ScanRun::stored_so_far() const {
    if (save_error_) {
        return fail("Only {} of {} points could be saved: {}", completed_, total(), *save_error_);
    }
    return {};
}

Result<> ScanRun::verdict() const {
    TRY(stored_so_far());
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
