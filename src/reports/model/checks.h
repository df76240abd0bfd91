#pragma once

#include "reports/model/score.h"

namespace korvalune {

/// From the most serious to the least.
enum class FindingSeverity { Critical, High, Medium, Low };

/// One thing that a report judges.
struct CheckDef {
    std::string_view id;
    std::string_view label;
    uint8_t weight;  ///< What a failure costs its category's score; a warning costs half.
    ReportCategory category;
    FindingSeverity severity;
};

/// Every check, category by category.
extern const std::array<CheckDef, 34> checks;

/// An id that is not in the table is a fault of the program, and throws.
const CheckDef& check_with_id(std::string_view id);

}  // namespace korvalune
