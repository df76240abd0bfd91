/*
 * Adds the sum of all noted pauses to the real clocks, so both the wall time and the monotonic
 * time jump ahead by a pause as soon as it is asked for.
 */
#pragma once

#include <mutex>
#include <vector>

#include "platform/clock.h"

namespace korvalune::test {

/// Notes each pause and skips it: the time that it tells runs ahead by their sum.
class SkippingClock final : public Clock {
public:
    Instant now() const override { return std::chrono::system_clock::now() + skipped(); }
    Deadline monotonic_now() const override { return std::chrono::steady_clock::now() + skipped(); }

    bool sleep_for(std::chrono::milliseconds duration, const std::stop_token& stop) override {
        const std::scoped_lock lock(mutex_);
        // Noted even when a stop was already requested; only the answer differs then.
        pauses_.push_back(duration);
        return !stop.stop_requested();
    }

    std::vector<std::chrono::milliseconds> pauses() const {
        const std::scoped_lock lock(mutex_);
        return pauses_;
    }

    std::chrono::milliseconds skipped() const {
        std::chrono::milliseconds sum(0);
        // Works on a copy that pauses() takes under the lock. The mutex is not recursive, so this
        // must not be called while holding it.
        for (const auto pause : pauses()) {
            sum += pause;
        }
        return sum;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::chrono::milliseconds> pauses_;
};

}  // namespace korvalune::test
