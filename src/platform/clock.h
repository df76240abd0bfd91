#pragma once

#include "base/deadline.h"
#include "base/time.h"

namespace korvalune {

/// The wall clock and long pauses, for code whose tests must not wait out real minutes. For any thread.
class Clock {
public:
    virtual ~Clock() = default;

    virtual Instant now() const = 0;
    /// For measuring spans: it never jumps, and `sleep_for` moves it on.
    virtual Deadline monotonic_now() const { return std::chrono::steady_clock::now(); }
    /// False when a stop was requested, which also ends the sleep at once.
    virtual bool sleep_for(std::chrono::milliseconds duration, const std::stop_token& stop) = 0;
};

class SystemClock final : public Clock {
public:
    Instant now() const override;
    bool sleep_for(std::chrono::milliseconds duration, const std::stop_token& stop) override;
};

}  // namespace korvalune
