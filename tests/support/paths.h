#pragma once

#include "base/files.h"

namespace korvalune::test {

/// tests/ in the source tree.
fs::path tests_folder();

/// The contents of a file under tests/.
std::string fixture(const fs::path& relative_path);

/// The running test's HOME and TMPDIR. Both start empty and are removed after it.
fs::path home();
fs::path temporary();

}  // namespace korvalune::test
