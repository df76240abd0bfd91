#pragma once

#include "platform/folders.h"

namespace korvalune {

/// The gate for every file path that a user or an assistant chose. The path must be absolute, hold no "..",
/// have the extension (given without its dot) and, with links followed, lie in the user's Downloads, Desktop,
/// Documents or home folder. The file need not exist, but its folder must.
///
/// Use the answered path, never the given text, and write to it with `write_file`.
Result<fs::path> validate_export_path(const Folders& folders, std::string_view path,
                                      std::string_view extension);

/// Whether the path is the root or lies below it, links followed. False when either does not exist.
bool is_inside(const fs::path& root, const fs::path& path);

}  // namespace korvalune
