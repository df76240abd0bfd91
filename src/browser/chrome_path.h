#pragma once

#include "base/files.h"

namespace korvalune {

/// Chrome or Chromium in the usual macOS places, else on PATH.
std::optional<fs::path> find_installed_chrome();

/// The configured program when there is one, else the installed one.
Result<fs::path> choose_chrome(const std::optional<std::string>& configured_path);

}  // namespace korvalune
