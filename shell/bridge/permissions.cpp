/*
 * Decides by a fixed table which of the shell's commands the page may call. A name consists of the
 * prefix, the plugin, a bar and the command; is_granted splits it and looks for the pair among the
 * grants of the capabilities. A pair that is not listed is refused.
 */
#include "shell/bridge/permissions.h"

#include <algorithm>
#include <array>
#include <vector>

namespace korvalune::shell {
namespace {

constexpr std::string_view plugin_prefix = "plugin:";

// The views point at string literals in the table, so they stay valid for the whole run.
struct Grant {
    std::string_view plugin;
    std::vector<std::string_view> commands;
};

// The identifier only labels a group: is_granted does not look at it, so a grant counts the same
// in whichever capability it stands.
struct Capability {
    std::string_view identifier;
    std::vector<Grant> grants;
};

// clang-format off
const std::array<Capability, 2> capabilities{{
    {"default", {
        {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "shell_version",
                 "supports_multiple_windows", "version"}},
        {"dialog", {"open", "save"}},
        {"event", {"emit", "emit_to", "listen", "unlisten"}},
        {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
        {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new",
                  "popup", "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu",
                  "set_as_help_menu_for_nsapp", "set_as_window_menu", "set_as_windows_menu_for_nsapp",
                  "set_checked", "set_enabled", "set_icon", "set_text", "text"}},
        {"opener", {"open_url", "reveal_item_in_dir"}},
        {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                  "resolve_directory"}},
        {"resources", {"close"}},
        {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
                  "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
                  "set_title", "set_tooltip", "set_visible"}},
        {"webview", {"get_all_webviews", "internal_toggle_devtools", "set_webview_zoom", "webview_position",
                     "webview_size"}},
        {"window", {"activity_name", "available_monitors", "current_monitor", "cursor_position",
                    "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize",
                    "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused",
                    "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
                    "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
                    "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"}},
    }},
    {"store-capability", {
        {"store", {"delete", "get", "load", "save", "set"}},
    }},
}};
// clang-format on

}  // namespace

bool is_plugin_command(std::string_view name) {
    return name.starts_with(plugin_prefix);
}

bool is_granted(std::string_view plugin_command) {
    const auto bar = plugin_command.find('|');
    // Both must hold before the name is cut. The prefix contains no bar, so a bar that is found
    // lies behind it and the length computed below cannot wrap around.
    if (!is_plugin_command(plugin_command) || bar == std::string_view::npos) return false;
    // For "plugin:store|get" the prefix has 7 characters and the bar is at 12, so the plugin is
    // the 5 characters "store" and the command is "get".
    const auto plugin = plugin_command.substr(plugin_prefix.size(), bar - plugin_prefix.size());
    const auto command = plugin_command.substr(bar + 1);

    for (const Capability& capability : capabilities) {
        for (const Grant& grant : capability.grants) {
            // Whole names are compared, case included. The cut is at the first bar, so a second
            // one stays in the command and "plugin:store|get|x" matches nothing.
            if (grant.plugin == plugin && std::ranges::count(grant.commands, command) > 0) return true;
        }
    }
    return false;
}

}  // namespace korvalune::shell
