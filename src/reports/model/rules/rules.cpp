/*
 * Grades figures against thresholds and builds the findings that the rules of every section
 * return. binary_finding rests on graded_finding, and that on advised_finding, which looks up the
 * check by its id and makes the Finding.
 */
#include "reports/model/rules/rules.h"

namespace korvalune::rules {

using enum FindingStatus;

FindingStatus grade_at_most(double value, double warn_above, double fail_above) {
    if (value > fail_above) return Fail;
    return value > warn_above ? Warning : Pass;
}

FindingStatus grade_at_least(double value, double warn_below, double fail_below) {
    // Negating all three numbers turns lower limits into upper ones and keeps a value on the limit
    // mild: with 600 and 300, a value of 300 gives -300 > -300, which is false, so it warns, while
    // 299 fails.
    return grade_at_most(-value, -warn_below, -fail_below);
}

Finding not_assessed(std::string_view id) {
    return advised_finding(id, NotAssessed, "", "Not assessed");
}

Finding advised_finding(std::string_view id, FindingStatus status, std::string_view observation,
                        std::string_view advice) {
    return Finding::with_status(check_with_id(id), status, observation, advice);
}

Finding graded_finding(std::string_view id, FindingStatus status, std::string_view observation,
                       std::string_view advice) {
    return advised_finding(id, status, observation, status == Pass ? "" : advice);
}

Finding binary_finding(std::string_view id, std::optional<bool> passes, std::string_view pass_observation,
                       std::string_view fail_observation, std::string_view advice) {
    if (!passes) return not_assessed(id);
    return graded_finding(id, *passes ? Pass : Fail, *passes ? pass_observation : fail_observation, advice);
}

}  // namespace korvalune::rules
