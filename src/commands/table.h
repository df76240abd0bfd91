#pragma once

#include "commands/command.h"

namespace korvalune {

/// The command of exactly that name, or nullptr.
const Command* find_command(std::string_view name);

/// Runs a command on the calling thread: the answer's JSON text, or the error text. Nothing is thrown.
Result<std::string> run_command(AppState& app, std::string_view name, const Json& arguments);

}  // namespace korvalune
