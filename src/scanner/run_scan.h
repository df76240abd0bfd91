#pragma once

#include "scanner/events.h"
#include "scanner/jobs.h"
#include "scanner/scan_services.h"

namespace korvalune {

/// Runs a scan, from writing its row to storing its final status, and answers the last progress event for the
/// caller to emit; none when quitting cut it short. Nothing is thrown.
std::optional<ScanProgress> run_scan(const ScanServices& services, ScanJob& job,
                                     const std::stop_token& quitting);

}  // namespace korvalune
