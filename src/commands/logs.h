#pragma once

#include "commands/command.h"

namespace korvalune {

/// Reading and clearing the system log.
Commands log_commands();

}  // namespace korvalune
