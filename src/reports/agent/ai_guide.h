#pragma once

#include "reports/model/extras.h"

/// The texts of a report that an assistant writes, and how it is told to write them.
namespace korvalune {

/// The words are the keys of these members in `AiOverrides`.
enum class AiWritableField {
    Headline,
    Summary,
    Highlights,
    DesignCritique,
    FixPlan,
    ClosePitch,
    OutreachEmail,
    OutreachDm,
    OutreachWalkIn
};
Enumeration enumeration(AiWritableField);

/// Something to do before a report is rendered: one of its texts to write, or what the report cannot do
/// without.
struct ReportNeed {
    std::string field;  ///< The word of an `AiWritableField`, or what else is needed.
    std::string title;
    std::string description;
    std::string writing_rules;
    uint32_t max_chars = 0;  ///< Of the text as it is submitted.

    static Record<ReportNeed> record();
};

/// An entry for every field, in their order.
const std::vector<ReportNeed>& ai_guide();

/// The entries of the fields that are still unwritten.
std::vector<ReportNeed> ai_needs(const ReportExtras& extras);

}  // namespace korvalune
