/*
 * Finds commands by name and runs them. The first lookup gathers the rows of all the groups into
 * one map, which later lookups reuse. run_command calls the handler of the row it finds, and turns
 * an unknown name or a standard exception into error text.
 */
#include "commands/table.h"

#include <map>

#include "commands/competitors.h"
#include "commands/dataforseo_account.h"
#include "commands/export.h"
#include "commands/export_folder.h"
#include "commands/geocode.h"
#include "commands/logs.h"
#include "commands/mcp.h"
#include "commands/project_summaries.h"
#include "commands/projects.h"
#include "commands/report_captures.h"
#include "commands/scans.h"
#include "commands/schedules.h"
#include "commands/settings.h"
#include "commands/window.h"

namespace korvalune {
namespace {

// The keys are views of the rows' names, so that text must outlive the local groups, as string
// literals do.
std::map<std::string_view, Command> build_table() {
    const std::vector<Commands> groups = {
        window_commands(),
        dataforseo_account_commands(),
        geocode_commands(),
        settings_commands(),
        report_capture_commands(),
        export_folder_commands(),
        export_commands(),
        mcp_commands(),
        project_summary_commands(),
        competitor_commands(),
        log_commands(),
        project_commands(),
        scan_commands(),
        schedule_commands(),
    };
    std::map<std::string_view, Command> table;
    for (const Commands& group : groups) {
        for (const Command& row : group) {
            // emplace keeps the entry already there, so if two rows share a name, the one from the
            // earlier group wins.
            table.emplace(row.name, row);
        }
    }
    return table;
}

}  // namespace

const Command* find_command(std::string_view name) {
    // Built once, even when several threads call first at the same time. It does not change
    // afterwards, so the pointers handed out stay valid.
    static const auto table = build_table();
    const auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

Result<std::string> run_command(AppState& app, std::string_view name, const Json& arguments) {
    const Command* const row = find_command(name);
    if (row == nullptr) return fail("Command {} not found", name);
    try {
        return row->handler(app, arguments);
    } catch (const std::exception& error) {
        return fail("Command {} failed: {}", name, error.what());
    }
}

}  // namespace korvalune
