#pragma once

#include <chrono>
#include <stop_token>

namespace korvalune {

/// When a wait must end, on the monotonic clock.
using Deadline = std::chrono::steady_clock::time_point;

Deadline deadline_in(std::chrono::milliseconds duration);
bool has_passed(Deadline deadline);
/// Rounded up, and never negative.
std::chrono::milliseconds time_left(Deadline deadline);

/// Sleeps; false when a stop was requested, which also ends the sleep at once.
bool sleep_for(std::chrono::milliseconds duration, const std::stop_token& stop);

}  // namespace korvalune
