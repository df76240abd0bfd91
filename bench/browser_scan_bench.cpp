// A browser scan of 81 points. Its pauses are counted, not waited out.

#include <fstream>

#include <unistd.h>

#include "base/random.h"
#include "bench/support/figures.h"
#include "browser/browser_manager.h"
#include "scanner/maps/browser_scan.h"
#include "support/browser_leftovers.h"
#include "support/maps_stand_in.h"
#include "support/results.h"
#include "support/skipping_clock.h"

namespace korvalune::bench {
namespace {

using test::must;

constexpr size_t point_count = 81;
/// The shortest pause that the settings allow, which hides the least.
constexpr uint64_t pause_ms = 2000;

// Each change of the page scrolls the feed again, until 20 cards are there. The first call covers
// a page that already shows them, as no change might follow. Further calls of resolve do nothing.
constexpr const char* scroll_to_twenty_cards = R"js(new Promise((resolve) => {
    function scroll() {
        if (document.querySelectorAll(".Nv2PK").length >= 20) resolve(true);
        document.querySelector('[role="feed"]')?.scrollTo(0, 1e6);
    }
    new MutationObserver(scroll).observe(document, { childList: true, subtree: true });
    scroll();
}))js";

/// The proportional set size, which counts shared pages once over all processes.
double memory_of(int process) {
    std::ifstream figures(fmt::format("/proc/{}/smaps_rollup", process));
    double kilobytes = 0;
    // Skips to the number after the label, in kilobytes. For a process that has ended nothing can
    // be read, so it counts as 0.
    for (std::string word; figures >> word && word != "Pss:";) {
    }
    figures >> kilobytes;
    return kilobytes;
}

double memory_with_chrome() {
    // This process counts too, as the scan is run from it.
    double total = memory_of(::getpid());
    for (const int process : test::chrome_processes()) {
        total += memory_of(process);
    }
    return total;
}

// The yardstick: one launch and the same 81 searches in one tab, without pauses.
void load_pages_bare(const std::string& maps_url) {
    BrowserManager browser = must(launch_browser({}, {}));
    Page page = must(browser.new_page());
    must(page.set_geolocation(maps_url, 0, 0));
    for (size_t index = 0; index < point_count; ++index) {
        must(page.navigate(fmt::format("{}/maps/search/plumber/@{},0,14z", maps_url, index)));
        must(page.evaluate(scroll_to_twenty_cards));
    }
}

void measure() {
    const TemporaryPath folder("/tmp/korvalune-bench-" + random_hex(4));
    must(create_folder(folder.path()));
    ::setenv("TMPDIR", folder.path().c_str(), 1);

    const test::HttpStandIn maps(test::map_search_page([](const Json&) {
        return Json::object({{"businesses", test::rivals(40)}});
    }));
    // Equal bounds fix each pause at 2 seconds, so that their sum can be worked out below.
    BrowserScan scan{maps.url(), "plumber", {}, {.min_delay_ms = pause_ms, .max_delay_ms = pause_ms}};
    for (size_t index = 0; index < point_count; ++index) {
        scan.points.push_back({static_cast<double>(index), 0});
    }

    test::SkippingClock clock;
    std::vector<double> memory;
    const auto on_point = [&](size_t index, Result<MapListings> listings) {
        if (must(listings).businesses.size() != max_rank) throw std::runtime_error("a list is incomplete");
        // Index 9 is the tenth point and 80 the last. The ratio below divides the second entry by
        // the first, so point 10 has to be reported before point 81.
        if (index == 9 || index == point_count - 1) memory.push_back(memory_with_chrome());
    };
    const double searching = seconds([&] { must(run_browser_scan(scan, clock, on_point, {})); });
    const double loading = seconds([&] { load_pages_bare(maps.url()); });

    const double paused = std::chrono::duration<double>(clock.skipped()).count();
    // 81 points have 80 pauses between them: 80 * 2000 / 1000.0 = 160 seconds.
    const double due_pauses = (point_count - 1) * pause_ms / 1000.0;
    // The skipped pauses are added back to the measured time. If bare loading takes 40 seconds,
    // the bound is (40 + 160) * 1.1 = 220 seconds.
    report_at_most("browser scan / its pauses, page loads and one launch",
                   (searching + paused) / (loading + due_pauses), 1.1);
    report_at_most("browser scan: memory with Chrome at point 81 / at point 10", memory.at(1) / memory.at(0),
                   1.2);
}

}  // namespace
}  // namespace korvalune::bench

int main() {
    korvalune::bench::measure();
}
