#pragma once

#include <optional>
#include <vector>

#include "reports/render/render_input.h"

/// What the findings allow a report's words and colours to say. For any thread.
namespace korvalune {

/// The gravest severity among the failed findings; none when nothing failed.
std::optional<FindingSeverity> gravest_failure(const std::vector<Finding>& findings);

enum class WebsiteCheck {
    Checked,  ///< At least one of its areas was assessed.
    Failed,   ///< It was there to check, and could not be read.
    None,     ///< There was none to check.
};
WebsiteCheck website_check(const RenderInput& input);

/// Whether the map gave figures: some point of the scan was searched. A picture of it alone is no measure.
bool is_map_assessed(const RenderInput& input);

/// Whether the business's Google profile was assessed, and so is something that the report can speak of.
bool is_profile_assessed(const RenderInput& input);

}  // namespace korvalune
