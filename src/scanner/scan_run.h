#pragma once

#include "scanner/events.h"
#include "scanner/jobs.h"
#include "scanner/point_result.h"
#include "scanner/scan_services.h"

namespace korvalune {

/// One scan while it runs: its grid, and what has been stored of it. For one thread at a time.
class ScanRun {
public:
    ScanRun(const ScanServices& services, ScanJob& job, std::stop_token quitting);

    const ScanServices& services;
    ScanJob& job;
    const std::vector<GridPoint> points;
    /// Ends every wait. A cancel does less: it lets requests that are already paid for finish.
    const std::stop_token quitting;

    bool is_cancelled() const { return job.cancelled.stop_requested(); }
    bool should_stop() const { return is_cancelled() || quitting.stop_requested(); }

    /// Stores a point and, unless the scan is cancelled, reports the progress. A failure to store is printed,
    /// and leaves the point out of the completed count.
    void process_point(PointResult point);
    /// The same for points that are ready together: they are stored at once, then each is reported.
    void process_points(std::vector<PointResult> points);

    /// Whether every point is stored and at least one has no error; otherwise, why not.
    Result<> verdict() const;
    /// Whether every point so far was stored; otherwise the store's error, which fails the scan.
    Result<> stored_so_far() const;
    ScanProgress progress(ScanStatus status) const;
    int32_t completed() const { return completed_; }
    int32_t total() const { return static_cast<int32_t>(points.size()); }
    const GridRanks& ranks() const { return ranks_; }

    /// An entry in the user's log, whose details also name the scan.
    void log(LogSeverity severity, std::string_view event, std::string_view description,
             Json details = {}) const;

private:
    ScanResult to_result(PointResult point) const;
    /// Answers those that were stored.
    std::vector<ScanResult> save_points(std::vector<PointResult> points);

    GridRanks ranks_;
    int32_t completed_ = 0;
    int32_t failed_ = 0;
    std::optional<std::string> first_point_error_;
    std::optional<std::string> save_error_;
};

}  // namespace korvalune
