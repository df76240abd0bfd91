#include "mcp/tools/common_arguments.h"

#include <algorithm>

namespace korvalune::mcp {
namespace {

constexpr std::string_view id_description = "The Korvalune ID of the resource.";
constexpr uint32_t max_wait_seconds = 120;
constexpr std::chrono::milliseconds pause_between_reads(2000);

}  // namespace

Record<IdParam> IdParam::record() {
    return {"IdParam", {field("id", &IdParam::id).described(id_description)}};
}

Record<WaitParam> WaitParam::record() {
    return {"WaitParam",
            {
                field("id", &WaitParam::id).described(id_description),
                field("wait_seconds", &WaitParam::wait_seconds)
                    .described("Optional: block up to this many seconds (max 120) until the scan or report "
                               "leaves its pending state, then return. Replaces a polling loop. Omit or 0 to "
                               "return immediately."),
            }};
}

std::optional<Deadline> WaitParam::deadline() const {
    if (wait_seconds.value_or(0) == 0) return std::nullopt;
    return deadline_in(std::chrono::seconds(std::min(*wait_seconds, max_wait_seconds)));
}

bool keep_waiting(std::optional<Deadline> deadline, const std::stop_token& quitting) {
    if (!deadline || has_passed(*deadline)) return false;
    return sleep_for(std::min(time_left(*deadline), pause_between_reads), quitting);
}

}  // namespace korvalune::mcp
