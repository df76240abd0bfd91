/*
 * Closes a descriptor at most once, and puts errno into words.
 */
#include "base/file_descriptor.h"

#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace korvalune {

void FileDescriptor::close() {
    // Set to -1 first, so the destructor after an explicit close does nothing.
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

std::string last_system_error() {
    return std::generic_category().message(errno);
}

}  // namespace korvalune
