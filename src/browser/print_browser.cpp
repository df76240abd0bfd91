/*
 * Runs exports one at a time: whoever holds the lock clears leftover print browsers, launches a
 * new one, hands it to the work under a final deadline and shuts it down. The overall limit starts
 * once the lock is held, so it covers the clean-up too.
 */
#include "browser/print_browser.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;

std::mutex export_lock;

auto timed_out(std::chrono::seconds limit) {
    return fail("report export timed out after {}s; the print browser did not finish — try again",
                limit.count());
}

}  // namespace

Result<> with_print_browser(const std::optional<std::string>& chrome_path, PrintLimits limits,
                            const std::stop_token& stop,
                            const std::function<Result<>(BrowserManager&)>& work) {
    std::unique_lock turn(export_lock, std::defer_lock);
    // Polls, since a blocked lock could not be given up on a stop.
    while (!turn.try_lock()) {
        if (!sleep_for(20ms, stop)) return fail("the export was stopped");
    }
    const Deadline overall_end = deadline_in(limits.overall);

    clean_up_stale_browsers(print_role, stop);
    Result<BrowserManager> browser = BrowserManager::launch(print_role, chrome_path, stop);
    if (!browser) {
        return fail(
            "Chrome is required to export a PDF report, but the browser could not be launched: {}. Install Google Chrome (or set its location in Settings) and try again.",
            browser.error());
    }

    const Deadline work_end = deadline_in(limits.work);
    // With the defaults, 70 s of clean-up and launch leave the work 110 s, as 180 s comes before
    // 70 + 120.
    const Deadline end = std::min(work_end, overall_end);
    browser->set_final_deadline(end);
    Result<> outcome = work(*browser);
    // Work that succeeds late keeps its success.
    if (!outcome && has_passed(end)) outcome = timed_out(end == work_end ? limits.work : limits.overall);
    browser->shutdown("report_print");
    return outcome;
}

}  // namespace korvalune
