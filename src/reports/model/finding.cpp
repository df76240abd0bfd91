/*
 * Copies a check's texts and grading into a finding that owns its strings, so the observation and
 * advice passed in need to live only through the call.
 */
#include "reports/model/finding.h"

#include "base/text.h"

namespace korvalune {

Finding Finding::with_status(const CheckDef& check, FindingStatus status, std::string_view observation,
                             std::string_view advice) {
    return {
        .id = std::string(check.id),
        .label = std::string(check.label),
        .category = check.category,
        .severity = check.severity,
        .status = status,
        .observation = std::string(first_characters(observation, 400)),
        .advice = std::string(first_characters(advice, 600)),
    };
}

}  // namespace korvalune
