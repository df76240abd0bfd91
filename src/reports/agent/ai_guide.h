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

struct AiNeed {
    AiWritableField field = AiWritableField::Headline;
    std::string title;
    std::string description;
    std::string writing_rules;
    uint32_t max_chars = 0;  ///< Of the text as it is submitted.

    static Record<AiNeed> record();
};

/// An entry for every field, in their order.
const std::vector<AiNeed>& ai_guide();

/// The entries of the fields that are still unwritten.
std::vector<AiNeed> ai_needs(const ReportExtras& extras);

}  // namespace korvalune
