/*
 * Routes MCP methods to their answers. `answer` hands each request to `dispatch`, which refuses
 * repeated keys, then handles the methods that read params, then looks in a table of fixed
 * answers, and otherwise reports an unknown method. Tool calls run on the calling thread, and
 * `call_tool` maps their outcome to content or to a JSON-RPC error. Standard exceptions are caught
 * in `answer`, so they reach the caller as an RpcResult too.
 */
#include "mcp/server.h"

#include <algorithm>

#include "base/log.h"
#include "base/product.h"
#include "mcp/prompts.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

// The fallback for a version that is not in the list. It is not the list's last entry, so a later
// version is spoken only with clients that ask for it.
constexpr std::string_view own_protocol = "2025-11-25";
// The order matters: `allows_batches` picks the first two entries by index, so a new version
// belongs after them.
constexpr std::string_view protocols[] = {"2024-11-05", "2025-03-26", "2025-06-18", own_protocol,
                                          "2026-07-28"};

constexpr std::string_view instructions =
    "Korvalune local SEO rank tracker. Use these tools to read projects, scans, and results, and to start or "
    "cancel Google Maps ranking scans. Reports are built by you, the agent: for a client, "
    "get_project_period_summary, get_keyword_history and export_scan_image supply the data and the "
    "korvalune-client-report prompt carries the playbook; for a prospect sales pitch, the report_* tools "
    "generate a written report for any business observed in a scan and the korvalune-prospect-report prompt "
    "carries the playbook.";

// Returns the bare unexpected value, which converts to an RpcResult as well as to the Result of
// `read_call`.
tl::unexpected<RpcError> invalid_params(std::string message) {
    return fail_with(RpcError{RpcError::invalid_params, std::move(message)});
}

/// What "tools/call" and "prompts/get" have in common.
struct NamedCall {
    // A view, so the params that it was read from must outlive the call.
    std::string_view name;
    Json arguments;
};

// Null arguments become an empty object, so tools and prompts are handed an object in either case.
// An array, a text or a number is refused here.
Result<NamedCall, RpcError> read_call(const Json& params) {
    const Json& arguments = params["arguments"];
    if (!params["name"].as_text()) return invalid_params("name must be a string");
    if (!arguments.is_null() && !arguments.is_object()) return invalid_params("arguments must be an object");
    return NamedCall{*params["name"].as_text(), arguments.is_null() ? Json::object() : arguments};
}

// An unsupported version is no error: it is logged and answered with the fallback, and the client
// decides whether to go on. A missing version arrives as an empty text and takes the same path.
Json get_info(std::string_view requested_protocol) {
    if (!is_supported_protocol(requested_protocol))
        log_warning("[MCP] client requested unsupported protocol version; falling back to server default");
    return Json::object({
        {"protocolVersion", negotiated_protocol(requested_protocol)},
        {"capabilities", Json::object({{"tools", Json::object()}, {"prompts", Json::object()}})},
        {"serverInfo", Json::object({{"name", product_name}, {"version", product_version}})},
        {"instructions", instructions},
    });
}

Json list_tools() {
    Json::Array descriptors;
    for (const auto& [name, tool] : tool_router()) {
        descriptors.push_back(Json::object(
            {{"name", name}, {"description", tool.description}, {"inputSchema", tool.input_schema}}));
    }
    return Json::object({{"tools", std::move(descriptors)}});
}

// Moves the text at each step; an initializer list would copy it.
Json tool_answer(std::string text, bool is_error) {
    Json::Array content;
    content.push_back(text_content(std::move(text)));
    Json::Members members;
    members.emplace_back("content", Json::array(std::move(content)));
    members.emplace_back("isError", is_error);
    return Json::object(std::move(members));
}

// A refusal by the tool is a successful response with `isError` true, so that the agent can read
// the reason and adapt. Other failures become JSON-RPC errors with the default code,
// internal_error.
RpcResult call_tool(AppState& app, const Json& params, CallContext& call) {
    const NamedCall named = TRY(read_call(params));
    const Tool* const tool = get_tool(named.name);
    // Checked before the missing tool, so a task for an unknown tool gives internal_error, not
    // "tool not found", while one for a known tool gives invalid_params.
    if (!params["task"].is_null()) {
        if (tool != nullptr) return invalid_params("Tool does not support task-based invocation");
        return fail_with(RpcError{.message = "Task processing not implemented"});
    }
    if (tool == nullptr) return invalid_params("tool not found");

    // Not const, so that a large `json_text` can be moved out of it.
    ToolResult result = tool->run(app, named.arguments, call);
    if (result) return tool_answer(std::move(result->json_text), false);
    if (result.error().is_refusal) return tool_answer(result.error().text, true);
    return fail_with(RpcError{.message = result.error().text});
}

RpcResult dispatch(AppState& app, std::string_view method, const Json& params, CallContext& call) {
    // Built once, on the first request, and only read afterwards. Answers that depend on the
    // request or on changing state do not belong here.
    static const std::map<std::string_view, Json> fixed_answers = {
        {"ping", Json::object()},
        {"tools/list", list_tools()},
        {"prompts/list", list_prompts()},
        {"completion/complete", Json::object({{"completion", Json::object({{"values", Json::array()}})}})},
        {"resources/list", Json::object({{"resources", Json::array()}})},
        {"resources/templates/list", Json::object({{"resourceTemplates", Json::array()}})},
    };
    // The message was read with its repeated keys, so that readers of its parts can refuse them.
    if (const auto key = repeated_key_of_params(params))
        return invalid_params(fmt::format("duplicate field `{}`", *key));
    if (method == "initialize") return get_info(params["protocolVersion"].as_text().value_or(""));
    if (method == "tools/call") return call_tool(app, params, call);
    if (method == "prompts/get") {
        const NamedCall named = TRY(read_call(params));
        return get_prompt(named.name, named.arguments);
    }
    if (const auto fixed = fixed_answers.find(method); fixed != fixed_answers.end()) return fixed->second;
    return fail_with(RpcError{RpcError::method_not_found, std::string(method)});
}

}  // namespace

// The result is false when the wait is to end early, which `Wait::keep_waiting` takes as the
// signal to stop.
bool UnwatchedCall::pause(std::chrono::milliseconds duration) {
    return app_.desktop.clock.sleep_for(duration, app_.quitting);
}

bool is_supported_protocol(std::string_view version) {
    return std::ranges::count(protocols, version) > 0;
}

std::string_view negotiated_protocol(std::string_view requested) {
    const auto found = std::ranges::find(protocols, requested);
    // Returns the list's own entry and not `requested`, which may be a view into a request that
    // ends before the session does.
    return found != std::end(protocols) ? *found : own_protocol;
}

bool allows_batches(std::string_view protocol) {
    return protocol == protocols[0] || protocol == protocols[1];
}

std::optional<std::string_view> repeated_key_of_params(const Json& params) {
    if (const auto key = params.repeated_key()) return key;
    return params["_meta"].repeated_key();
}

RpcResult KorvaluneMcpServer::answer(std::string_view method, const Json& params) const {
    // Lives only until the answer is returned, so nothing started by the call may keep a reference
    // to it.
    UnwatchedCall call(app_);
    return answer(method, params, call);
}

RpcResult KorvaluneMcpServer::answer(std::string_view method, const Json& params, CallContext& call) const {
    try {
        return dispatch(app_, method, params, call);
    } catch (const std::exception& error) {
        log_error("[MCP] {} failed: {}", method, error.what());
        return fail_with(RpcError{.message = error.what()});
    }
}

}  // namespace korvalune::mcp
