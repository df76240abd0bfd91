#include "bench/support/figures.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>

#include "base/files.h"
#include "base/json.h"

namespace korvalune::bench {

void report_at_most(std::string_view name, double measured, double bound) {
    const Json figure = Json::object({{"name", name}, {"measured", measured}, {"at_most", bound}});
    if (const auto table = environment_variable("KORVALUNE_FIGURES")) {
        std::ofstream(*table, std::ios::app) << figure.dump() << '\n';
    } else {
        fmt::print("{}\n", figure.dump());
    }
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double time_ratio(const std::function<void()>& work, const std::function<void()>& baseline, int rounds) {
    double best_work = std::numeric_limits<double>::infinity();
    double best_baseline = best_work;
    for (int round = 0; round < rounds; ++round) {
        best_work = std::min(best_work, seconds(work));
        best_baseline = std::min(best_baseline, seconds(baseline));
    }
    return best_work / best_baseline;
}

}  // namespace korvalune::bench
