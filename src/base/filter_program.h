#pragma once

#include <chrono>
#include <string>
#include <string_view>

/// The other side of `run_filter`: what the small programs that it runs have in common.
namespace korvalune {

/// Bounds our own processor time, since whoever started us keeps the time but may be killed while we work,
/// and forbids a core file.
void limit_this_process(std::chrono::seconds time_limit);

std::string read_standard_input();

/// Writes to standard output, and gives the status to exit with.
int print_answer(std::string_view answer);

}  // namespace korvalune
