#pragma once

#include "commands/app_state.h"
#include "mcp/rpc.h"
#include "mcp/tools/tool.h"

namespace korvalune::mcp {

bool is_supported_protocol(std::string_view version);
/// The version that a client asking for this one gets: its own if supported, else the server's. A view of
/// the server's own name of it, which lives as long as the program.
std::string_view negotiated_protocol(std::string_view requested);
/// Whether a client of that version may send several messages in one batch: only the versions before
/// 2025-06-18 let it.
bool allows_batches(std::string_view protocol);
/// A key that `params` holds twice, or the `_meta` within it. Those within the arguments are left to the
/// readers of the tools and prompts, which refuse them in their own form.
std::optional<std::string_view> repeated_key_of_params(const Json& params);

/// A call that no client follows: it hears no progress, and only quitting ends its waits early.
class UnwatchedCall final : public CallContext {
public:
    explicit UnwatchedCall(AppState& app) : app_(app) {}

    bool wants_progress() const override { return false; }
    void report_progress(double, double) override {}
    bool pause(std::chrono::milliseconds duration) override;
    std::stop_token stop_token() const override { return app_.quitting; }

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
