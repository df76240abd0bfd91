/*
 * Writes the text to a randomly named file in the test's HOME and bind-mounts that over the path,
 * which hides the file beneath without changing it.
 */
#include "support/mounted_file.h"

#include <sys/mount.h>

#include "base/file_descriptor.h"
#include "base/random.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {

MountedFile::MountedFile(fs::path path, std::string_view contents) : path_(std::move(path)) {
    const fs::path source = home() / ("mounted-" + random_hex(4));
    must(write_file(source, contents));
    // A bind mount creates no target, so the path must exist already.
    if (::mount(source.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        throw std::runtime_error(
            fmt::format("cannot mount over {}: {}", path_.string(), last_system_error()));
    }
}

MountedFile::~MountedFile() {
    ::umount2(path_.c_str(), MNT_DETACH);
}

}  // namespace korvalune::test
