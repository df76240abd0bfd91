/*
 * Takes the source folder from a compile-time definition, but reads HOME and TMPDIR from the
 * environment at each call.
 */
#include "support/paths.h"

namespace korvalune::test {

fs::path tests_folder() {
    return KORVALUNE_TESTS_FOLDER;
}

std::string fixture(const fs::path& relative_path) {
    return read_file(tests_folder() / relative_path).value();
}

fs::path home() {
    return environment_variable("HOME").value();
}

fs::path temporary() {
    return environment_variable("TMPDIR").value();
}

}  // namespace korvalune::test
