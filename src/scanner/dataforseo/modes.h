#pragma once

#include "scanner/dataforseo/client.h"
#include "scanner/dataforseo/scan_state.h"
#include "scanner/scan_run.h"

/// The two ways in which `run_dataforseo_scan` gets its points. Neither fails a scan that is cancelled.
namespace korvalune::dataforseo {

struct ApiScan {
    ScanRun& run;
    ApiMode mode;
    DataforseoClient client;
    ApiScanState state;

    void record_spend() const { record_spend_so_far(run.services.db, run.job.scan_id, state, mode); }
};

/// A request for each point, up to 100 at once. Gives up when the first three fail alike.
Result<> run_dataforseo_live(ApiScan& scan);

/// Posts every point as a task, then collects the tasks as they become ready, up to a hard deadline. Gives up
/// when no task was accepted, or the ready list fails three times in a row.
Result<> run_dataforseo_queue(ApiScan& scan);

}  // namespace korvalune::dataforseo
