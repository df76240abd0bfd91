/*
 * Sorts a copy of the findings into one shared order, then groups or filters it. Grouping appends
 * in sequence and erasing keeps the order of what remains, so the three results agree on which
 * finding comes first.
 */
#include "reports/render/findings_order.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace korvalune {
namespace {

std::vector<Finding> worst_first(std::vector<Finding> findings) {
    static constexpr std::array status_order{FindingStatus::Fail, FindingStatus::Warning, FindingStatus::Pass,
                                             FindingStatus::NotAssessed};
    // The iterator from `find` compares by position in `status_order`, which ranks the statuses.
    // Severity compares by the declared order of its enum, so reordering that enum changes every
    // list.
    std::ranges::stable_sort(findings, {}, [](const Finding& finding) {
        return std::tuple(std::ranges::find(status_order, finding.status), finding.severity,
                          std::string_view(finding.id));
    });
    return findings;
}

}  // namespace

std::vector<std::vector<Finding>> grouped_findings(const std::vector<Finding>& findings) {
    std::vector<std::vector<Finding>> groups(report_categories.size());
    for (Finding& finding : worst_first(findings)) {
        // Uses the category's number as an index, so the enum must count from 0 in step with
        // `report_categories`. A category without findings keeps its empty group.
        groups[static_cast<size_t>(finding.category)].push_back(std::move(finding));
    }
    return groups;
}

std::vector<Finding> failing_findings(const std::vector<Finding>& findings) {
    std::vector<Finding> failing = worst_first(findings);
    std::erase_if(failing, [](const Finding& finding) {
        return finding.status != FindingStatus::Fail || finding.advice.empty();
    });
    return failing;
}

std::vector<Finding> findings_with_a_fix(const std::vector<Finding>& findings) {
    std::vector<Finding> fixable = worst_first(findings);
    std::erase_if(fixable, [](const Finding& finding) {
        const bool flagged =
            finding.status == FindingStatus::Fail || finding.status == FindingStatus::Warning;
        return !flagged || finding.advice.empty();
    });
    return fixable;
}

}  // namespace korvalune
