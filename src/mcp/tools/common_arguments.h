#pragma once

#include "base/deadline.h"
#include "base/text.h"
#include "mcp/tools/tool.h"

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

/// A blank word is no filter; an unknown one is refused.
template <class Kind>
Result<std::optional<Kind>, ToolFailure> kind_filter(const std::optional<std::string>& given) {
    const std::optional<std::string> word = non_blank(given);
    const std::optional<Kind> kind = parse_word<Kind>(word.value_or(""));
    if (kind || !word) return kind;
    return refuse(
        fmt::format("Unknown kind '{}'. Valid: {}.", *word, join(enumeration_of<Kind>().words, ", ")));
}

/// Sleeps a little, and answers whether to read again: false at once without a deadline, at it, or on
/// quitting.
bool keep_waiting(std::optional<Deadline> deadline, const std::stop_token& quitting);

}  // namespace korvalune::mcp
