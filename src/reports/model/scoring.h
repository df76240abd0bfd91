#pragma once

#include "reports/model/finding.h"
#include "reports/model/sections.h"

/// Pure functions: the same sections always give the same findings and score.
namespace korvalune {

/// Raise it when the same sections would score differently.
inline constexpr uint32_t current_score_version = 2;

/// One finding for each check, in the order of `checks`; those that cannot be judged are not assessed.
std::vector<Finding> findings_for(const ReportSections& sections);
std::vector<Finding> findings_for_category(const ReportSections& sections, ReportCategory category);

/// The category's part in the overall score, in percent.
uint32_t category_weight(ReportCategory category);

/// A category with no assessed check has no score, and no part in the overall one.
ReportScore compute_score(const ReportSections& sections);

}  // namespace korvalune
