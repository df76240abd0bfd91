/*
 * Joins the tool lists of all groups into one map that is built on first use and then shared by
 * every lookup. A new group has to be added to the table of functions below, or its tools cannot
 * be found.
 */
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

constexpr Tools (*groups[])() = {
    competitor_tools,   export_tools,        geocode_tools,         history_tools,     log_tools,
    project_tools,      report_config_tools, report_creation_tools, report_data_tools, report_extras_tools,
    report_image_tools, report_market_tools, report_render_tools,   report_tools,      scan_tools,
    schedule_tools,     settings_tools,      skill_tools,           start_scan_tools,
};

std::map<std::string_view, Tool> build_registry() {
    std::map<std::string_view, Tool> registry;
    for (const auto group : groups) {
        for (const Tool& row : group()) {
            // If two tools share a name, emplace keeps the first, so the order of groups decides.
            // The key is a view of the row's name, whose characters must outlive the temporary
            // list returned by group().
            registry.emplace(row.name, row);
        }
    }
    return registry;
}

}  // namespace

const std::map<std::string_view, Tool>& tool_router() {
    static const auto registry = build_registry();
    return registry;
}

const Tool* get_tool(std::string_view name) {
    const auto found = tool_router().find(name);
    return found == tool_router().end() ? nullptr : &found->second;
}

}  // namespace korvalune::mcp
