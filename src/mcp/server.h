#pragma once

#include "commands/app_state.h"
#include "mcp/rpc.h"
#include "mcp/tools/tool.h"

namespace korvalune::mcp {

bool is_supported_protocol(std::string_view version);

/// A call that no client follows: it hears no progress, and only quitting ends its waits early.
class UnwatchedCall final : public CallContext {
public:
    explicit UnwatchedCall(AppState& app) : app_(app) {}

    bool wants_progress() const override { return false; }
    void report_progress(double, double) override {}
    bool pause(std::chrono::milliseconds duration) override;

private:
    AppState& app_;
};

/// Answers MCP's methods. It keeps nothing between requests, so any number may run at once.
class KorvaluneMcpServer {
public:
    explicit KorvaluneMcpServer(AppState& app) : app_(app) {}

    /// Runs on the calling thread for as long as the tool takes. Nothing is thrown.
    RpcResult answer(std::string_view method, const Json& params, CallContext& call) const;
    /// For an `UnwatchedCall`.
    RpcResult answer(std::string_view method, const Json& params) const;

private:
    AppState& app_;
};

}  // namespace korvalune::mcp
