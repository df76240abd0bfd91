/*
 * Measures waits on the monotonic clock, and sleeps so that a stop can cut in.
 */
#include "base/deadline.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace korvalune {

using namespace std::chrono;

Deadline deadline_in(milliseconds duration) {
    return steady_clock::now() + duration;
}

bool has_passed(Deadline deadline) {
    return steady_clock::now() >= deadline;
}

milliseconds time_left(Deadline deadline) {
    // 0.4 ms left gives 1, so 0 means that the deadline has come.
    return std::max(ceil<milliseconds>(deadline - steady_clock::now()), 0ms);
}

bool sleep_for(milliseconds duration, const std::stop_token& stop) {
    std::mutex mutex;
    std::unique_lock lock(mutex);
    // The predicate stays false, so a spurious wake-up goes back to waiting.
    std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace korvalune
