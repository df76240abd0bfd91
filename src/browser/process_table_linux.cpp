/*
 * Lists the processes by walking /proc, where a folder whose name is a number stands for a
 * process.
 */
#include <algorithm>

#include "base/files.h"
#include "base/numbers.h"
#include "browser/process_table.h"

namespace korvalune {

std::vector<RunningProcess> running_processes() {
    std::vector<RunningProcess> processes;
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
        const std::optional<int> id = parse_number<int>(entry->path().filename().string());
        if (!id) continue;
        std::string command_line = read_file(entry->path() / "cmdline").value_or("");
        // The kernel puts a null byte after each argument.
        std::ranges::replace(command_line, '\0', ' ');
        // Kernel threads have no arguments, and a process may have ended since its folder was
        // listed.
        if (!command_line.empty()) processes.push_back({*id, std::move(command_line)});
    }
    return processes;
}

}  // namespace korvalune
