/*
 * Asks the dynamic loader for the program's path and resolves it.
 */
#include <climits>

#include <mach-o/dyld.h>

#include "base/own_program.h"

namespace korvalune {

Result<fs::path> own_program() {
    char launched[PATH_MAX];
    uint32_t size = sizeof launched;
    if (_NSGetExecutablePath(launched, &size) != 0) return fail("File name too long");
    std::error_code error;
    // The loader's path may still hold links or dot segments.
    fs::path path = fs::canonical(launched, error);
    if (error) return fail(error.message());
    return path;
}

}  // namespace korvalune
