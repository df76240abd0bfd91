#pragma once

#include "mcp/tools/tool.h"
#include "reports/agent/edits.h"

/// What the tools that change a report have in common.
namespace korvalune::mcp {

inline constexpr std::string_view report_id_description = "The Korvalune ID of the report.";

/// An edit's own refusal is for the assistant to act on; the rest are errors. `gone_text` replaces the usual
/// words for a report that is missing or has failed.
template <class T>
Result<T, ToolFailure> edit_outcome(Result<T, EditError> edited,
                                    const std::optional<std::string>& gone_text = {}) {
    if (edited) return std::move(*edited);
    const EditError& error = edited.error();
    if (error.cause == EditError::Cause::Refused) return refuse(error.text);
    return fail(error.cause == EditError::Cause::Gone ? gone_text.value_or(error.text) : error.text);
}

}  // namespace korvalune::mcp
