#include "base/spawn_descriptors.h"

namespace korvalune {

void close_the_rest(posix_spawn_file_actions_t& /*actions*/, short& flags,
                    const std::vector<int>& /*handed*/) {
    // Closes at exec every descriptor that the file actions do not set up.
    flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
}

}  // namespace korvalune
