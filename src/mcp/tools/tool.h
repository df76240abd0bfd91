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

/// The request that a tool is answering, as a tool that waits needs it. For the tool's own thread.
class CallContext {
public:
    /// Whether the client gave a progress token, and so hears how a long call goes.
    virtual bool wants_progress() const = 0;
    /// Tells a client that wants it how far the call has come: `done` grows from one report to the next.
    virtual void report_progress(double done, double total) = 0;
    /// Sleeps on the program's clock; false as soon as the call is to end early: the client has gone or
    /// cancelled it, or the program is quitting.
    virtual bool pause(std::chrono::milliseconds duration) = 0;
    /// Stopped as soon as the call is to end early, for a wait on something else than the clock.
    virtual std::stop_token stop_token() const = 0;

protected:
    ~CallContext() = default;
};

/// One row of the registry. A tool runs on its connection's thread, beside others, and may wait.
struct Tool {
    std::string_view name;
    std::string description;
    Json input_schema;
    std::function<ToolResult(AppState&, const Json& arguments, CallContext& call)> run;
};

using Tools = std::vector<Tool>;

/// The argument record of a call, or the refusal that says why it cannot be read.
template <class Arguments>
Result<Arguments, ToolFailure> read_arguments(const Json& json) {
    Result<Arguments> arguments = from_json<Arguments>(json);
    if (!arguments) return refuse("failed to deserialize parameters: " + arguments.error());
    return Result<Arguments, ToolFailure>(tl::in_place, std::move(*arguments));
}

/// The row of a tool whose argument record gives both its input schema and the reading of its arguments.
template <class Arguments>
Tool tool(std::string_view name, ToolResult (*body)(AppState&, const Arguments&, CallContext&),
          std::string description) {
    return {name, std::move(description), json_schema<Arguments>(),
            [body](AppState& app, const Json& json, CallContext& call) -> ToolResult {
                return body(app, TRY(read_arguments<Arguments>(json)), call);
            }};
}

/// The same, for a tool that has no use for its call.
template <class Arguments>
Tool tool(std::string_view name, ToolResult (*body)(AppState&, const Arguments&), std::string description) {
    return {name, std::move(description), json_schema<Arguments>(),
            [body](AppState& app, const Json& json, CallContext&) -> ToolResult {
                return body(app, TRY(read_arguments<Arguments>(json)));
            }};
}

/// The row of a tool without arguments.
inline Tool tool(std::string_view name, ToolResult (*body)(AppState&), std::string description) {
    const Json schema = Json::object({{"type", "object"}, {"properties", Json::object()}});
    return {name, std::move(description), schema,
            [body](AppState& app, const Json&, CallContext&) { return body(app); }};
}

}  // namespace korvalune::mcp
