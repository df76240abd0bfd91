#pragma once

#include "commands/app_state.h"
#include "mcp/rpc.h"

namespace korvalune::mcp {

bool is_supported_protocol(std::string_view version);

/// Answers MCP's methods. It keeps nothing between requests, so any number may run at once.
class KorvaluneMcpServer {
public:
    explicit KorvaluneMcpServer(AppState& app) : app_(app) {}

    /// Runs on the calling thread for as long as the tool takes. Nothing is thrown.
    RpcResult answer(std::string_view method, const Json& params) const;

private:
    AppState& app_;
};

}  // namespace korvalune::mcp
