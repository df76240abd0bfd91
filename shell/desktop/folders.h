#pragma once

#include "platform/folders.h"

namespace korvalune::shell {

/// This user's folders, as HOME, the XDG variables and TMPDIR place them. Needs the Application.
Result<Folders> find_folders();

}  // namespace korvalune::shell
