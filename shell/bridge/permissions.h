#pragma once

#include <string_view>

namespace korvalune::shell {

/// Whether the name belongs to the shell itself ("plugin:store|get") rather than to the application.
bool is_plugin_command(std::string_view name);

/// Whether the page may call this command of the shell. The application's commands need no grant.
bool is_granted(std::string_view plugin_command);

}  // namespace korvalune::shell
