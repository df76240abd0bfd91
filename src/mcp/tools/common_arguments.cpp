/*
 * Holds the arguments shared by several tools and the bounded wait behind `wait_seconds`. A tool
 * makes a `Wait`, reads its state, and repeats the reading while `keep_waiting` answers true.
 */
#include "mcp/tools/common_arguments.h"

#include <algorithm>

namespace korvalune::mcp {
namespace {

constexpr std::string_view id_description = "The Korvalune ID of the resource.";
using namespace std::chrono_literals;

constexpr std::chrono::seconds longest_wait = 120s;
constexpr std::chrono::seconds longest_silent_wait = 50s;
constexpr std::chrono::milliseconds pause_between_reads = 2s;

}  // namespace

Record<IdParam> IdParam::record() {
    return {"IdParam", {field("id", &IdParam::id).described(id_description)}};
}

Record<WaitParam> WaitParam::record() {
    return {"WaitParam",
            {
                field("id", &WaitParam::id).described(id_description),
                field("wait_seconds", &WaitParam::wait_seconds)
                    .described("Optional: block up to this many seconds (max 120; beyond 50 only with a "
                               "progressToken) until the scan or report leaves its pending state, then "
                               "return. Replaces a polling loop. Omit or 0 to return immediately."),
            }};
}

std::string with_long_wait_rule(std::string_view description) {
    return std::string(description) +
           " A wait beyond 50 seconds is honoured only when the request carries a progressToken, and then a "
           "progress notification goes out every 2 seconds; without one the wait stops at 50 seconds and the "
           "current state is returned.";
}

// The cap depends on whether the client hears progress: 90 seconds stay 90 with progress and
// become 50 without, and 300 become 120 or 50. Absent or 0 sets no deadline, so the first
// `keep_waiting` answers false.
Wait::Wait(Clock& clock, CallContext& call, std::optional<uint32_t> seconds)
    : clock_(clock), call_(call), start_(clock.monotonic_now()) {
    if (seconds.value_or(0) == 0) return;
    const std::chrono::seconds longest = call.wants_progress() ? longest_wait : longest_silent_wait;
    deadline_ = start_ + std::min<std::chrono::seconds>(std::chrono::seconds(*seconds), longest);
}

bool Wait::keep_waiting() {
    const Deadline now = clock_.monotonic_now();
    if (!deadline_ || now >= *deadline_) return false;
    // Rounded up: with 0.4 ms left, cutting off would ask for a pause of 0 ms and spin until the
    // deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - now);
    // The last pause is shortened to the time left, so 5 seconds are slept as about 2, 2 and 1.
    if (!call_.pause(std::min(left, pause_between_reads))) return false;
    const auto seconds = [&](Deadline moment) {
        return std::chrono::duration<double>(moment - start_).count();
    };
    // Progress is in seconds since the start, against the capped length as total.
    call_.report_progress(seconds(clock_.monotonic_now()), seconds(*deadline_));
    return true;
}

}  // namespace korvalune::mcp
