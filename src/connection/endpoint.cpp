/*
 * Builds the MCP server's loopback URL and supplies its port and a fresh random token.
 */
#include "connection/endpoint.h"

#include "base/files.h"
#include "base/numbers.h"
#include "base/random.h"

namespace korvalune {
namespace {

constexpr uint16_t default_port = 1423;
constexpr size_t token_bytes = 32;

}  // namespace

uint16_t configured_port() {
    const std::string wanted = environment_variable("KORVALUNE_MCP_PORT").value_or("");
    // 70000 does not fit 16 bits, so it gives the default, as an unset variable does.
    return parse_number<uint16_t>(wanted).value_or(default_port);
}

std::string mcp_endpoint(uint16_t port) {
    return fmt::format("http://127.0.0.1:{}/mcp", port);
}

std::string generate_token() {
    return random_hex(token_bytes);
}

}  // namespace korvalune
