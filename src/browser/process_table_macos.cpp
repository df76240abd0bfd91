/*
 * Lists the processes by parsing what ps prints, and gives an empty list when running it fails.
 */
#include "base/child_process.h"
#include "base/numbers.h"
#include "base/text.h"
#include "browser/process_table.h"

namespace korvalune {

std::vector<RunningProcess> running_processes() {
    // The doubled w keeps ps from cutting long command lines.
    const std::string table = run_filter({"/bin/ps", {"-xww", "-o", "pid=", "-o", "command="}}, "", 16 << 20,
                                         deadline_in(std::chrono::seconds(2)))
                                  .value_or("");
    std::vector<RunningProcess> processes;
    for (const std::string_view padded : split(table, "\n")) {
        const std::string_view line = trim(padded);
        // Ids are padded on the left, so the first space ends the id only after trimming: "  501
        // /bin/zsh -l" gives 501 and "/bin/zsh -l".
        const size_t space = line.find(' ');
        const std::optional<int> id = parse_number<int>(line.substr(0, space));
        if (id && space != line.npos) processes.push_back({*id, std::string(line.substr(space + 1))});
    }
    return processes;
}

}  // namespace korvalune
