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

/// The leave-behind's sheets, each numbered by its place among those printed, 0 for one that is left out:
/// the story; the map, where there is one to show; the competitor and the fixes; the close, where there is
/// someone to contact.
struct LeaveBehindSheets {
    uint8_t story = 1;
    uint8_t map = 0;
    uint8_t fixes = 0;
    uint8_t close = 0;

    LeaveBehindSheets(bool has_map, bool has_close);
};

/// Reads only its arguments, from any thread. Fails only for a fault in a template.
Result<std::string> render_report_with(const RenderInput& input, const RenderOptions& options);

}  // namespace korvalune
