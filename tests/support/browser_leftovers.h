#pragma once

#include <vector>

namespace korvalune::test {

/// The ids of the processes that run on a profile in this test's temporary folder.
std::vector<int> chrome_processes();

/// Whether, before long, none of those is left and the temporary folder is empty.
bool chrome_left_nothing();

}  // namespace korvalune::test
