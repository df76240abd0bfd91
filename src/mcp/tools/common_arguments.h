#pragma once

#include "base/deadline.h"
#include "base/text.h"
#include "mcp/tools/tool.h"
#include "platform/clock.h"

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
};

/// The description of a tool that waits, with what it must say of long waits.
std::string with_long_wait_rule(std::string_view description);

/// The bounded wait of `wait_seconds`, counted from its making: two minutes at most, and 50 seconds for a
/// client that hears no progress, since MCP clients give up on a silent call after a minute.
class Wait {
public:
    Wait(Clock& clock, CallContext& call, std::optional<uint32_t> seconds);

    /// Sleeps a little, and answers whether to read again: false at once without a wait, at its end, or
    /// when the call is to end early.
    bool keep_waiting();

private:
    Clock& clock_;
    CallContext& call_;
    Deadline start_;
    std::optional<Deadline> deadline_;
};

/// A blank word is no filter; an unknown one is refused.
template <class Kind>
Result<std::optional<Kind>, ToolFailure> kind_filter(const std::optional<std::string>& given) {
    const std::optional<std::string> word = non_blank(given);
    const std::optional<Kind> kind = parse_word<Kind>(word.value_or(""));
    if (kind || !word) return kind;
    return refuse(
        fmt::format("Unknown kind '{}'. Valid: {}.", *word, join(enumeration_of<Kind>().words, ", ")));
}

}  // namespace korvalune::mcp
