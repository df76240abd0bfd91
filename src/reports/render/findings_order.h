#pragma once

#include <vector>

#include "reports/model/finding.h"

/// Findings are shown worst first: by status (fail, warning, pass, not assessed), then severity, then id.
namespace korvalune {

/// One list for each category, in category order.
std::vector<std::vector<Finding>> grouped_findings(const std::vector<Finding>& findings);

/// The failed checks that come with advice.
std::vector<Finding> failing_findings(const std::vector<Finding>& findings);

/// Every check that the full report prints a fix for: the failed ones, then the warnings, each with advice.
std::vector<Finding> findings_with_a_fix(const std::vector<Finding>& findings);

}  // namespace korvalune
