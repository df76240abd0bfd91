#include "scanner/scan_engine.h"

#include <algorithm>

#include "base/log.h"
#include "base/random.h"
#include "base/time.h"
#include "ranking/grid.h"
#include "scanner/events.h"
#include "scanner/run_report.h"
#include "scanner/run_scan.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;

/// How often the store is offered the final statuses that it could not take.
constexpr auto unstored_end_retry_interval = 2s;

}  // namespace

ScanEngine::ScanEngine(ScanServices services, ReportRunner run_report)
    : services_(services),
      run_report_(std::move(run_report)),
      worker_([this](const std::stop_token& quitting) { work(quitting); }) {}

// Both kinds of job are announced under the lock, so that the worker cannot announce its start before that.

Result<std::string> ScanEngine::enqueue_scan(const Project& project, const std::string& keyword,
                                             const AppSettings& settings, ScanOrigin origin,
                                             PendingNativeClaim native_claim) {
    const std::string scan_id = new_uuid();
    const size_t api_points = settings.dataforseo_enabled ? generate_grid(project).size() : 0;
    const std::stop_source cancel;

    const std::scoped_lock lock(mutex_);
    const size_t position = queue_.size();
    if (position >= max_queued_jobs) return fail("Scan queue is full");
    queue_.emplace_back(ScanJob{scan_id,
                                project,
                                keyword,
                                settings,
                                origin,
                                std::move(native_claim),
                                {queued_api_points_, api_points},
                                cancel.get_token()});
    active_scans_.emplace(scan_id, ActiveScan{project.id, cancel});
    ++unfinished_jobs_;
    services_.notifier.set_scans_active(true);
    services_.events.emit_event("scan-queued", ScanQueueEvent{scan_id, project.id, keyword, position});
    print_diagnostic("[ScanQueue] Enqueued scan {} at position {} (keyword: '{}')", scan_id, position,
                     keyword);
    job_added_.notify_one();
    return scan_id;
}

Result<> ScanEngine::enqueue_report(ReportJob job) {
    const std::scoped_lock lock(mutex_);
    const size_t position = queue_.size();
    if (position >= max_queued_jobs) return fail("Report queue is full");
    services_.events.emit_event("report-queued", ReportQueueEvent{job.report_id, job.project_id, position});
    print_diagnostic("[ReportQueue] Enqueued report {} at position {}", job.report_id, position);
    queue_.emplace_back(std::move(job));
    ++unfinished_jobs_;
    job_added_.notify_one();
    return {};
}

Result<> ScanEngine::cancel_scan(const std::string& scan_id, int32_t completed_points) {
    request_cancel(scan_id);
    if (!TRY(services_.db.update_scan_status_if_terminal(scan_id, ScanStatus::Cancelled, completed_points))) {
        print_diagnostic("[cancel_scan] scan {} already finished (status terminal); cancel is a no-op",
                         scan_id);
    }
    return {};
}

void ScanEngine::cancel_queued_scan(const std::string& scan_id) {
    request_cancel(scan_id);
    // The worker may have started it in the meantime.
    const Scan row = services_.db.get_scan(scan_id).value_or(std::nullopt).value_or(Scan{});
    services_.events.emit_event("scan-dequeued", ScanQueueEvent{scan_id, row.project_id, row.keyword});
    print_diagnostic("[ScanQueue] Marked queued scan {} for cancellation", scan_id);
}

void ScanEngine::request_cancel(const std::string& scan_id) {
    const std::scoped_lock lock(mutex_);
    const auto active = active_scans_.find(scan_id);
    if (active != active_scans_.end()) active->second.cancel.request_stop();
}

bool ScanEngine::scan_exists(const std::string& scan_id) const {
    const std::scoped_lock lock(mutex_);
    return active_scans_.contains(scan_id);
}

bool ScanEngine::has_active_scan_of(const std::string& project_id) const {
    const std::scoped_lock lock(mutex_);
    return std::ranges::any_of(active_scans_,
                               [&](const auto& active) { return active.second.project_id == project_id; });
}

size_t ScanEngine::queued_jobs() const {
    const std::scoped_lock lock(mutex_);
    return queue_.size();
}

bool ScanEngine::idle() const {
    const std::scoped_lock lock(mutex_);
    return unfinished_jobs_ == 0;
}

std::optional<ScanEngine::Job> ScanEngine::take_job(const std::stop_token& quitting) {
    std::unique_lock lock(mutex_);
    const auto has_job = [&] { return !queue_.empty(); };
    while (!unstored_ends_.empty() &&
           !job_added_.wait_for(lock, quitting, unstored_end_retry_interval, has_job)) {
        if (quitting.stop_requested()) return std::nullopt;
        lock.unlock();
        store_unstored_ends();
        lock.lock();
    }
    job_added_.wait(lock, quitting, has_job);
    if (quitting.stop_requested()) return std::nullopt;
    std::optional<Job> job = std::move(queue_.front());
    queue_.pop_front();
    return job;
}

void ScanEngine::work(const std::stop_token& quitting) {
    while (std::optional<Job> job = take_job(quitting)) {
        store_unstored_ends();
        std::visit([&](auto& taken) { run(std::move(taken), quitting); }, *job);
        const std::scoped_lock lock(mutex_);
        --unfinished_jobs_;
    }
}

void ScanEngine::run(ScanJob job, const std::stop_token& quitting) {
    services_.events.emit_event("scan-dequeued", ScanQueueEvent{job.scan_id, job.project.id, job.keyword});
    const std::optional<ScanOutcome> end =
        job.cancelled.stop_requested() ? std::nullopt : run_scan(services_, job, quitting);
    job.native_claim.release();
    job.api_points_claim.release();

    // Whoever hears of the end may delete the scan at once, so by then it must no longer be active, and
    // whoever reads it then must find the status that was announced.
    const std::scoped_lock lock(mutex_);
    active_scans_.erase(job.scan_id);
    if (end && !end->is_stored) {
        unstored_ends_.insert_or_assign(
            job.scan_id, UnstoredEnd{end->progress.status, end->progress.completed, end->ended_at});
    }
    if (end) services_.events.emit_event("scan-progress", end->progress);
    if (end && end->progress.status != ScanStatus::Cancelled) {
        services_.notifier.scan_ended({job.project.name, job.keyword, end->progress.message});
    }
    services_.notifier.set_scans_active(!active_scans_.empty());
}

void ScanEngine::store_unstored_ends() {
    std::map<std::string, UnstoredEnd> ends;
    {
        const std::scoped_lock lock(mutex_);
        ends = unstored_ends_;
    }
    for (const auto& [scan_id, end] : ends) {
        const Result<bool> stored = services_.db.update_scan_status_if_terminal(
            scan_id, end.status, end.completed_points, end.completed_at);
        if (!stored) return;
        print_diagnostic("[Scan] Stored the final status of scan {} at last", scan_id);
        const std::scoped_lock lock(mutex_);
        unstored_ends_.erase(scan_id);
    }
}

void ScanEngine::run(ReportJob job, const std::stop_token& quitting) {
    services_.events.emit_event("report-dequeued", ReportQueueEvent{job.report_id, job.project_id});
    print_diagnostic("[ReportQueue] Starting report {} (queue remaining: {})", job.report_id, queued_jobs());
    run_report(services_, run_report_, job, quitting);
}

}  // namespace korvalune
