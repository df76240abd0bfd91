#pragma once

#include "scanner/scan_run.h"

namespace korvalune {

/// Whether the scan can go to DataForSEO: there is an account, it answers, and its balance will do.
Result<> check_dataforseo_account(const ScanRun& run, const std::stop_token& stop);

/// Searches the scan's points through DataForSEO, unless that would reach the monthly cap. The spend is
/// recorded as it grows, whatever the outcome. A failed point is stored with its error, and fails no scan.
Result<> run_dataforseo_scan(ScanRun& run);

}  // namespace korvalune
