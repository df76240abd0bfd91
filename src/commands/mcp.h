#pragma once

#include "commands/command.h"

namespace korvalune {

/// What the AI & MCP page needs to connect an assistant: status, token, set-up texts and skills.
Commands mcp_commands();

}  // namespace korvalune
