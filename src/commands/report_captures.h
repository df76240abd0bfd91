#pragma once

#include "commands/command.h"

namespace korvalune {

/// `resolve_report_asset`, by which the page answers "report-asset-request".
Commands report_capture_commands();

}  // namespace korvalune
