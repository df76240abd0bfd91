#pragma once

#include <functional>

#include "browser/browser_manager.h"

namespace korvalune {

struct PrintLimits {
    /// For the work alone.
    std::chrono::seconds work{120};
    /// For launch and work together, from when it is this caller's turn.
    std::chrono::seconds overall{180};
};

/// Runs `work` with a freshly launched print browser, which is gone when this returns. Callers take turns,
/// and wait for theirs without a limit. Past a limit, or after a stop, every browser command fails at once.
/// Answers the work's own outcome, unless the launch failed or time ran out.
Result<> with_print_browser(const std::optional<std::string>& chrome_path, PrintLimits limits,
                            const std::stop_token& stop,
                            const std::function<Result<>(BrowserManager&)>& work);

}  // namespace korvalune
