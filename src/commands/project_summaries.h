#pragma once

#include "commands/command.h"

namespace korvalune {

/// The figures on the projects' cards.
Commands project_summary_commands();

}  // namespace korvalune
