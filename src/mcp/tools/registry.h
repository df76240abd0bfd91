#pragma once

#include "mcp/tools/tool.h"

namespace korvalune::mcp {

/// Every tool by name, built once.
const std::map<std::string_view, Tool>& tool_router();

/// The tool of exactly that name, or nullptr.
const Tool* get_tool(std::string_view name);

// The rows of each group, from the file of its name.
Tools competitor_tools();
Tools export_tools();
Tools geocode_tools();
Tools history_tools();
Tools log_tools();
Tools project_tools();
Tools report_config_tools();
Tools report_creation_tools();
Tools report_data_tools();
Tools report_extras_tools();
Tools report_image_tools();
Tools report_market_tools();
Tools report_render_tools();
Tools report_tools();
Tools scan_tools();
Tools schedule_tools();
Tools settings_tools();
Tools skill_tools();
Tools start_scan_tools();

}  // namespace korvalune::mcp
