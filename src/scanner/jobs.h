#pragma once

#include <functional>
#include <stop_token>

#include "models/scan.h"
#include "models/settings.h"
#include "scanner/claim.h"

namespace korvalune {

/// A scan to run, with its project and the settings as they were when it was queued.
struct ScanJob {
    std::string scan_id;
    Project project;
    std::string keyword;
    AppSettings settings;
    ScanOrigin origin = ScanOrigin::Gui;
    PendingNativeClaim native_claim;
    PendingApiPointsClaim api_points_claim;
    std::stop_token cancelled;
};

/// A queued report to collect.
struct ReportJob {
    std::string report_id;
    std::string project_id;
    std::string scan_id;
    std::string place_id;
};

/// Collects a report on the engine's worker. An error, or what it throws, fails the report.
using ReportRunner = std::function<Result<>(const ReportJob&, const std::stop_token& quitting)>;

}  // namespace korvalune
