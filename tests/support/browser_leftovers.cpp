#include "support/browser_leftovers.h"

#include "base/text.h"
#include "browser/process_table.h"
#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {

std::vector<int> chrome_processes() {
    std::vector<int> ids;
    for (const RunningProcess& process : running_processes()) {
        // Chrome and its helpers name their profile, and its crash handlers a folder inside it.
        if (contains(process.command_line, "=" + temporary().string() + "/")) ids.push_back(process.id);
    }
    return ids;
}

bool chrome_left_nothing() {
    return eventually([] { return chrome_processes().empty() && fs::is_empty(temporary()); });
}

}  // namespace korvalune::test
