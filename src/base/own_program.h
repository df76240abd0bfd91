#pragma once

#include "base/files.h"

namespace korvalune {

/// The file of the running program, with links resolved.
Result<fs::path> own_program();

}  // namespace korvalune
