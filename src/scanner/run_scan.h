#pragma once

#include "scanner/events.h"
#include "scanner/jobs.h"
#include "scanner/scan_services.h"

namespace korvalune {

struct ScanOutcome {
    ScanProgress progress;  ///< The last progress event, for the caller to emit.
    bool is_stored = true;  ///< Whether the store took the final status.
    std::string ended_at;   ///< When the scan ended: its `completed_at`, also when it is stored later.
};

/// Runs a scan, from writing its row to storing its final status; none when quitting cut it short. Nothing is
/// thrown.
std::optional<ScanOutcome> run_scan(const ScanServices& services, ScanJob& job,
                                    const std::stop_token& quitting);

}  // namespace korvalune
