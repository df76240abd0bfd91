#pragma once

#include "reports/model/finding.h"
#include "reports/model/sections.h"

/// The rule of each check. Use them through "reports/model/scoring.h".
namespace korvalune::rules {

/// The findings of one section, in the order of `checks`.
std::vector<Finding> judge(const MapVisibilitySection& map);
std::vector<Finding> judge(const GoogleProfileSection& profile,
                           const std::vector<CompetitorRow>& competitors);
std::vector<Finding> judge(const WebsiteSpeedSection& speed);
std::vector<Finding> judge(const ContentSeoSection& content);
std::vector<Finding> judge(const ConversionTrackingSection& conversion);
std::vector<Finding> judge(const TrustSecuritySection& trust);
std::vector<Finding> judge(const AiReadinessSection& ai);

/// The share of the grid's points at which the business is listed; 0 for a grid without points.
double found_pct(const MapVisibilitySection& map);

/// A value that lies exactly on a threshold gets the milder status.
FindingStatus grade_at_most(double value, double warn_above, double fail_above);
FindingStatus grade_at_least(double value, double warn_below, double fail_below);

Finding not_assessed(std::string_view id);
/// Carries its advice whatever the status.
Finding advised_finding(std::string_view id, FindingStatus status, std::string_view observation,
                        std::string_view advice);
/// These carry their advice unless they pass.
Finding graded_finding(std::string_view id, FindingStatus status, std::string_view observation,
                       std::string_view advice);
Finding binary_finding(std::string_view id, std::optional<bool> passes, std::string_view pass_observation,
                       std::string_view fail_observation, std::string_view advice);

}  // namespace korvalune::rules
