#pragma once

#include "models/project.h"
#include "models/scan.h"

namespace korvalune {

/// A header line and a line for each point, with its distance from the project's business.
std::string scan_csv(const Project& project, const std::vector<ScanResult>& results);

}  // namespace korvalune
