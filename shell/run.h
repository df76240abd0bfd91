#pragma once

namespace korvalune::shell {

/// Assembles the shell around the core and runs its event loop until the program quits. Returns the exit
/// status: 0 after a quit or a hand-over to a running instance, 1 when the program cannot start.
int run(int argc, char** argv);

}  // namespace korvalune::shell
