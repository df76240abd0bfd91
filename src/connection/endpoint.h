#pragma once

#include <cstdint>
#include <string>

/// Where an assistant finds the MCP server, and what lets it in.
namespace korvalune {

/// `KORVALUNE_MCP_PORT` when that is a 16-bit number, else 1423. The server may end up on a port above it.
uint16_t configured_port();

std::string mcp_endpoint(uint16_t port);

/// A new bearer token: 32 secure random bytes in lower-case hexadecimal.
std::string generate_token();

}  // namespace korvalune
