/*
 * Queues file actions that close all descriptors in the child except the standard streams and the
 * handed ones.
 */
#include <algorithm>

#include <unistd.h>

#include "base/spawn_descriptors.h"

namespace korvalune {

void close_the_rest(posix_spawn_file_actions_t& actions, short& /*flags*/, const std::vector<int>& handed) {
    // The empty case is kept apart because std::ranges::max needs at least one element. With 5
    // handed over, highest is 5: the loop closes 3 and 4, and the last action closes everything
    // from 6 up.
    const int highest = std::max(STDERR_FILENO, handed.empty() ? 0 : std::ranges::max(handed));
    for (int descriptor = STDERR_FILENO + 1; descriptor < highest; ++descriptor) {
        // Closing one that is not open does no harm.
        if (std::ranges::find(handed, descriptor) == handed.end())
            posix_spawn_file_actions_addclose(&actions, descriptor);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, highest + 1);
}

}  // namespace korvalune
