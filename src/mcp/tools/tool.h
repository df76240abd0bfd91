#pragma once

#include <functional>

#include "base/record.h"
#include "commands/app_state.h"

namespace korvalune::mcp {

struct ToolReply {
    std::string json_text;
};

/// An error text converts to this, so `TRY` and `fail` give the JSON-RPC error -32603 with that text.
struct ToolFailure {
    ToolFailure(std::string text, bool is_refusal = false) : text(std::move(text)), is_refusal(is_refusal) {}

    std::string text;
    /// A refusal goes out as a result with `isError`, for the assistant to read and act on.
    bool is_refusal;
};

using ToolResult = Result<ToolReply, ToolFailure>;

/// A record, or a list of records, keeps its declared order; a `Json` has its keys in byte order throughout.
template <class T>
ToolResult json_result(const T& reply) {
    return ToolReply{to_json_text(reply)};
}

/// The reply of a tool that has nothing more to say than {"deleted": true}.
inline ToolResult confirmation(const char* key) {
    return json_result(Json::object({{key, true}}));
}

inline tl::unexpected<ToolFailure> refuse(std::string text) {
    return fail_with(ToolFailure(std::move(text), true));
}

/// The same outcome with its error as a refusal: `TRY(or_refuse(validate(input)))`.
template <class T>
Result<T, ToolFailure> or_refuse(Result<T> result) {
    if (!result) return refuse(std::move(result.error()));
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return Result<T, ToolFailure>(tl::in_place, std::move(*result));
    }
}

/// One row of the registry. A tool runs on its connection's thread, beside others, and may wait.
struct Tool {
    std::string_view name;
    std::string_view description;
    Json input_schema;
    std::function<ToolResult(AppState&, const Json& arguments)> run;
};

using Tools = std::vector<Tool>;

/// The row of a tool whose argument record gives both its input schema and the reading of its arguments.
template <class Arguments>
Tool tool(std::string_view name, ToolResult (*body)(AppState&, const Arguments&),
          std::string_view description) {
    return {name, description, json_schema<Arguments>(),
            [body](AppState& app, const Json& json) -> ToolResult {
                const Result<Arguments> arguments = from_json<Arguments>(json);
                if (!arguments) return refuse("failed to deserialize parameters: " + arguments.error());
                return body(app, *arguments);
            }};
}

/// The row of a tool without arguments.
inline Tool tool(std::string_view name, ToolResult (*body)(AppState&), std::string_view description) {
    const Json schema = Json::object({{"type", "object"}, {"properties", Json::object()}});
    return {name, description, schema, [body](AppState& app, const Json&) { return body(app); }};
}

}  // namespace korvalune::mcp
