#include "support/results.h"

#include <thread>

#include "base/deadline.h"

namespace korvalune::test {

bool eventually(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    for (const Deadline deadline = deadline_in(60s); !condition(); std::this_thread::sleep_for(5ms)) {
        if (has_passed(deadline)) return false;
    }
    return true;
}

}  // namespace korvalune::test
