#pragma once

#include "mcp/rpc.h"

/// The two report playbooks. Their texts are in templates/prompts.
namespace korvalune::mcp {

/// The answer to "prompts/list".
Json list_prompts();

/// The answer to "prompts/get".
RpcResult get_prompt(std::string_view name, const Json& arguments);

}  // namespace korvalune::mcp
