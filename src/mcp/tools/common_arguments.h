#pragma once

#include "base/deadline.h"
#include "base/record.h"

namespace korvalune::mcp {

inline constexpr std::string_view project_id_description = "The Korvalune ID of the project.";

struct IdParam {
    std::string id;

    static Record<IdParam> record();
};

struct WaitParam {
    std::string id;
    std::optional<uint32_t> wait_seconds;

    static Record<WaitParam> record();

    /// Counted from now, two minutes at most; none when the caller does not want to wait.
    std::optional<Deadline> deadline() const;
};

/// Sleeps a little, and answers whether to read again: false at once without a deadline, at it, or on
/// quitting.
bool keep_waiting(std::optional<Deadline> deadline, const std::stop_token& quitting);

}  // namespace korvalune::mcp
