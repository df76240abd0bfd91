#pragma once

#include <QWebEnginePage>

#include "shell/bridge/bridge.h"
#include "shell/bridge/key_value_store.h"

namespace korvalune::shell {

/// What the shell's own commands work with.
struct Plugins {
    Bridge& bridge;
    QWebEnginePage& page;
    KeyValueStore store;
};

/// Runs one of the shell's own commands, if the page is permitted to. Main thread only.
Result<std::string> run_plugin_command(Plugins& plugins, std::string_view name, const Json& arguments);

}  // namespace korvalune::shell
