#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/render/render_input.h"

/// What a report says should be fixed: the assistant's plan, or else what the failed checks advise.
namespace korvalune {

struct FixPlanView {
    std::string gap;
    std::string fix;
    std::string effect;
    uint32_t number = 0;  ///< From 1.

    static Record<FixPlanView> record();
};

/// "The first thing we would fix".
struct FirstFix {
    std::string text;
    bool exists = false;
    std::string sub;
};

/// Heads a failed check where no "Fail" stands beside it: its label, unless that would read as a pass.
std::string fix_title(const Finding& failing);

/// Every item of the assistant's fix plan; empty without one.
std::vector<FixPlanView> fix_plan_view(const RenderInput& input);

/// The first of `failing_findings` in plain words, which claim nothing that was not measured.
FirstFix derived_first_fix(const std::vector<Finding>& failing, const MapVisibilitySection& map);

/// From the fix plan when it has a first fix, else derived.
FirstFix first_fix_of(const RenderInput& input, const std::vector<Finding>& failing);

}  // namespace korvalune
