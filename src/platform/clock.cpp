#include "platform/clock.h"

namespace korvalune {

Instant SystemClock::now() const {
    return std::chrono::system_clock::now();
}

bool SystemClock::sleep_for(std::chrono::milliseconds duration, const std::stop_token& stop) {
    return korvalune::sleep_for(duration, stop);
}

}  // namespace korvalune
