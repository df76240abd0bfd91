#pragma once

#include "base/record.h"

namespace korvalune::mcp {

/// The error object of a JSON-RPC response.
struct RpcError {
    static constexpr int32_t method_not_found = -32601;
    static constexpr int32_t invalid_params = -32602;
    static constexpr int32_t internal_error = -32603;

    int32_t code = internal_error;
    std::string message;
    std::optional<Json> data = {};

    static Record<RpcError> record() {
        return {"RpcError",
                {
                    field("code", &RpcError::code),
                    field("message", &RpcError::message),
                    field("data", &RpcError::data).omitted_when_none(),
                }};
    }
};

using RpcResult = Result<Json, RpcError>;

/// Built by moving: a list of values would be copied, and a tool's text can be large.
inline Json text_content(std::string text) {
    Json::Members members;
    members.emplace_back("type", "text");
    members.emplace_back("text", std::move(text));
    return Json::object(std::move(members));
}

}  // namespace korvalune::mcp
