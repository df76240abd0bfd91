/*
 * Sends a tools/call request to a server built for that one call, and turns an RPC error or a
 * tool's refusal into one error text.
 */
#include "support/mcp_calls.h"

#include "mcp/server.h"

namespace korvalune::test {

Result<std::string> call_tool_for_text(TestApp& app, std::string_view name, const Json& arguments) {
    const Json params = Json::object({{"name", name}, {"arguments", arguments}});
    const mcp::RpcResult answer = mcp::KorvaluneMcpServer(app.state()).answer("tools/call", params);
    if (!answer) return fail("error {}: {}", answer.error().code, answer.error().message);

    // A refusal carries its reason in the same place as a success carries its reply, so the text
    // is read before isError.
    const std::string text((*answer)["content"].items().at(0)["text"].as_text().value());
    if ((*answer)["isError"].as_bool().value()) return fail("refused: " + text);
    return text;
}

Result<Json> call_tool(TestApp& app, std::string_view name, const Json& arguments) {
    return Json::parse(TRY(call_tool_for_text(app, name, arguments)));
}

}  // namespace korvalune::test
