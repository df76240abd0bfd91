#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "reports/render/render_input.h"

/// A report as one HTML document that loads nothing from outside. For PDF see "reports/render/print.h".
namespace korvalune {

struct RenderOptions {
    /// Blocks to leave out: "design_critique", "fix_plan", "market", "money", "close".
    std::vector<std::string> omit;
    /// Sheets of the leave-behind, from 1, to lay out one step smaller. `settle_sheets` decides these.
    std::vector<uint8_t> compact;
    bool leave_behind = false;
    bool light = false;

    /// From a caller's words. Without a mode it is the full report, without a theme the dark one.
    static Result<RenderOptions> parse(const std::optional<std::string>& mode,
                                       const std::optional<std::string>& theme,
                                       const std::vector<std::string>& omit);
};

/// Reads only its arguments, from any thread. Fails only for a fault in a template.
Result<std::string> render_report_with(const RenderInput& input, const RenderOptions& options);

}  // namespace korvalune
