/*
 * Finds the running program's file through the link that the kernel keeps in /proc.
 */
#include "base/own_program.h"

namespace korvalune {

Result<fs::path> own_program() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    if (error) return fail(error.message());
    return path;
}

}  // namespace korvalune
