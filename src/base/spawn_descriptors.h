#pragma once

#include <vector>

#include <spawn.h>

namespace korvalune {

/// Has a child keep only its standard streams and the descriptors handed to it, by the numbers under which
/// it finds them. Whatever else this process holds open, close-on-exec or not, stays out of the child. Call
/// it after the file actions that hand descriptors over; it may add to both `actions` and `flags`.
void close_the_rest(posix_spawn_file_actions_t& actions, short& flags, const std::vector<int>& handed);

}  // namespace korvalune
