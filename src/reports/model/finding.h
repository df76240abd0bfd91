#pragma once

#include "reports/model/checks.h"

namespace korvalune {

enum class FindingStatus { Pass, Fail, Warning, NotAssessed };

/// One check, judged for one report. Findings are never stored: see `findings_for`.
struct Finding {
    std::string id;
    std::string label;
    ReportCategory category = ReportCategory::MapVisibility;
    FindingSeverity severity = FindingSeverity::Low;
    FindingStatus status = FindingStatus::NotAssessed;
    std::string observation;
    std::string advice;

    /// Cuts the observation to 400 characters and the advice to 600.
    static Finding with_status(const CheckDef& check, FindingStatus status, std::string_view observation,
                               std::string_view advice);
    bool operator==(const Finding&) const = default;
};

}  // namespace korvalune
