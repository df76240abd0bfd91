#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <thread>

#include "scanner/jobs.h"
#include "scanner/scan_services.h"

namespace korvalune {

/// The one queue of scans and report jobs, and the worker that runs them one at a time.
///
/// For any thread; no call waits for a job. A scan is active from its queueing until the worker has finished
/// or dropped it, and has a row in the store only once it runs. Destruction interrupts the running job, which
/// the next start finds unfinished, and forgets the waiting ones.
class ScanEngine {
public:
    static constexpr size_t max_queued_jobs = 100;

    ScanEngine(ScanServices services, ReportRunner run_report);

    /// Begins what destruction does, without waiting for the running job to end.
    void request_stop() { worker_.request_stop(); }

    /// Answers the new scan's id. `settings` choose between the browser and DataForSEO.
    Result<std::string> enqueue_scan(const Project& project, const std::string& keyword,
                                     const AppSettings& settings, ScanOrigin origin,
                                     PendingNativeClaim native_claim = {});
    Result<> enqueue_report(ReportJob job);

    /// For a scan that has its row, which is cancelled at once unless it has ended.
    Result<> cancel_scan(const std::string& scan_id, int32_t completed_points);
    /// For a scan without a row, which will never get one.
    void cancel_queued_scan(const std::string& scan_id);

    /// Gives a scan read from the store the final status that the store could not take yet. Every reader of
    /// a scan's status passes it through here.
    template <class ScanRow>
    ScanRow with_unstored_end(ScanRow scan) const;
    template <class ScanRow>
    std::vector<ScanRow> with_unstored_ends(std::vector<ScanRow> scans) const;

    /// Whether the scan is active.
    bool scan_exists(const std::string& scan_id) const;
    bool has_active_scan_of(const std::string& project_id) const;

    /// Those that wait, not the one that runs.
    size_t queued_jobs() const;
    /// Whether no job waits or runs.
    bool idle() const;
    size_t queued_api_points() const { return queued_api_points_; }
    /// Counts only scans that were queued with a claim.
    size_t queued_native_scans() const { return queued_native_scans_; }
    PendingNativeClaim claim_native_scan() { return {queued_native_scans_, 1}; }

private:
    using Job = std::variant<ScanJob, ReportJob>;

    struct ActiveScan {
        std::string project_id;
        std::stop_source cancel;
    };

    /// A final status that stands, though the store could not take it: a full disk, say.
    struct UnstoredEnd {
        ScanStatus status;
        int32_t completed_points;
        std::string completed_at;
    };

    /// Writes what it can of the unstored ends.
    void store_unstored_ends();
    void request_cancel(const std::string& scan_id);
    /// None once a stop was requested.
    std::optional<Job> take_job(const std::stop_token& quitting);
    void work(const std::stop_token& quitting);
    void run(ScanJob job, const std::stop_token& quitting);
    void run(ReportJob job, const std::stop_token& quitting);

    const ScanServices services_;
    const ReportRunner run_report_;

    // Above the queue, whose jobs hold claims on them.
    std::atomic<size_t> queued_native_scans_ = 0;
    std::atomic<size_t> queued_api_points_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable_any job_added_;
    std::deque<Job> queue_;
    std::map<std::string, ActiveScan> active_scans_;
    std::map<std::string, UnstoredEnd> unstored_ends_;
    /// Queued and not yet run to its end.
    size_t unfinished_jobs_ = 0;

    std::jthread worker_;
};

template <class ScanRow>
ScanRow ScanEngine::with_unstored_end(ScanRow scan) const {
    const std::scoped_lock lock(mutex_);
    const auto end = unstored_ends_.find(scan.id);
    if (end == unstored_ends_.end() || is_final(scan.status)) return scan;
    scan.status = end->second.status;
    scan.completed_points = std::max(scan.completed_points, end->second.completed_points);
    scan.completed_at = end->second.completed_at;
    return scan;
}

template <class ScanRow>
std::vector<ScanRow> ScanEngine::with_unstored_ends(std::vector<ScanRow> scans) const {
    for (ScanRow& scan : scans) {
        scan = with_unstored_end(std::move(scan));
    }
    return scans;
}

}  // namespace korvalune
