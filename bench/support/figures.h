#pragma once

#include <functional>
#include <string_view>

/// A figure is a ratio of two things measured in one run, so that it means the same on any machine.
namespace korvalune::bench {

/// Adds a row to the table that scripts/bench prints. Run on its own, a benchmark prints the row instead.
void report_at_most(std::string_view name, double measured, double bound);

double seconds(const std::function<void()>& work);

/// How many times as long `work` takes as `baseline`. They take turns, and the best time of each counts,
/// which is the one that the machine's other load disturbed least.
double time_ratio(const std::function<void()>& work, const std::function<void()>& baseline, int rounds = 15);

}  // namespace korvalune::bench
