#pragma once

#include <string>
#include <vector>

namespace korvalune {

struct RunningProcess {
    int id;
    /// The arguments joined by spaces, which is how Chrome rewrites its own anyway.
    std::string command_line;
};

/// Those whose command line this user may read.
std::vector<RunningProcess> running_processes();

}  // namespace korvalune
