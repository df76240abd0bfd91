#pragma once

#include "scanner/jobs.h"
#include "scanner/scan_services.h"

namespace korvalune {

/// Runs a report job. However it fails, the report is marked failed, announced and logged; nothing is thrown.
void run_report(const ScanServices& services, const ReportRunner& runner, const ReportJob& job,
                const std::stop_token& quitting);

}  // namespace korvalune
