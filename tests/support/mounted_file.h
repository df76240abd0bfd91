#pragma once

#include "base/files.h"

namespace korvalune::test {

/// Lays a text over a system file, such as /etc/hosts, for this test process only and until destruction.
class MountedFile {
public:
    MountedFile(fs::path path, std::string_view contents);
    MountedFile(const MountedFile&) = delete;
    ~MountedFile();

private:
    fs::path path_;
};

}  // namespace korvalune::test
