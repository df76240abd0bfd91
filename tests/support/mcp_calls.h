#pragma once

#include "support/test_app.h"

namespace korvalune::test {

/// Calls an MCP tool below the transport: the text of its reply. A refusal fails with "refused: {text}" and a
/// JSON-RPC error with "error {code}: {message}".
Result<std::string> call_tool_for_text(TestApp& app, std::string_view name,
                                       const Json& arguments = Json::object());

/// The same, with the reply parsed.
Result<Json> call_tool(TestApp& app, std::string_view name, const Json& arguments = Json::object());

}  // namespace korvalune::test
