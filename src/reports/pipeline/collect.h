#pragma once

#include "db/database.h"
#include "net/service_urls.h"
#include "platform/clock.h"
#include "reports/pipeline/capture.h"
#include "scanner/jobs.h"

namespace korvalune {

/// What a report job works with. All of it must outlive the job.
struct ReportJobContext {
    Database& db;
    Events& events;
    Clock& clock;
    ReportAssetBroker& asset_broker;
    const ServiceUrls& urls;
    fs::path data_dir;
    std::chrono::milliseconds capture_timeout = ReportAssetBroker::usual_wait;
};

/// Turns a queued report into a complete one, on the engine's worker, announcing each stage as
/// "report-progress".
///
/// It prefers a degraded report to a failed one: what cannot be collected stays not assessed, with a blocker
/// where the reader must learn why. It fails only when the scan is unusable, Chrome cannot be launched, the
/// store fails or the program quits; no section is stored then.
Result<> run_collection(const ReportJobContext& context, const ReportJob& job,
                        const std::stop_token& quitting);

}  // namespace korvalune
