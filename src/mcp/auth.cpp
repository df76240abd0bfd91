#include "mcp/auth.h"

#include <algorithm>

#include <openssl/crypto.h>

#include "base/numbers.h"
#include "base/text.h"
#include "db/database.h"

namespace korvalune::mcp {
namespace {

bool is_loopback_host(std::string_view host) {
    return equals_ignoring_ascii_case(host, "localhost") || host == "127.0.0.1" || host == "[::1]";
}

/// A loopback host with an optional port, which is `port` unless any will do.
bool is_loopback_authority(std::string_view authority, std::optional<uint16_t> port) {
    // An IPv6 address has colons of its own, but only within its brackets.
    const size_t colon = authority.rfind(':');
    if (colon == authority.npos || authority.find(']', colon) != authority.npos) {
        return is_loopback_host(authority);
    }
    const std::string_view digits = authority.substr(colon + 1);
    const std::optional<uint16_t> named = parse_number<uint16_t>(digits);
    return named && std::ranges::all_of(digits, is_ascii_digit) && (!port || named == port) &&
           is_loopback_host(authority.substr(0, colon));
}

bool is_loopback_origin(std::string_view origin) {
    const auto halves = split(origin, "://");
    return halves.size() == 2 && is_loopback_authority(halves[1], std::nullopt);
}

/// The name of the scheme is case-insensitive, as every HTTP authentication scheme's is.
std::string_view presented_token(std::string_view authorization) {
    constexpr std::string_view scheme = "Bearer ";
    const auto is_printable = [](char byte) { return byte == '\t' || (byte >= ' ' && byte <= '~'); };
    if (!equals_ignoring_ascii_case(authorization.substr(0, scheme.size()), scheme) ||
        !std::ranges::all_of(authorization, is_printable)) {
        return {};
    }
    return trim(authorization.substr(scheme.size()));
}

bool equal_in_constant_time(std::string_view left, std::string_view right) {
    return left.size() == right.size() && CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

}  // namespace

Result<void, Reply> require_loopback_names(const HttpExchange& request, uint16_t port) {
    // A second copy could say otherwise to whoever reads it next, so neither copy is believed.
    for (const std::string_view name : {"Host", "Origin"}) {
        if (request.header_count(name) > 1) {
            return fail_with(Reply{400, fmt::format("Bad Request: repeated {} header", name)});
        }
    }
    // Every browser names the host that it asks, so a request without a name is no page's.
    if (const auto host = request.header("Host"); host && !is_loopback_authority(*host, port)) {
        return fail_with(Reply{403, "Forbidden: Host header is not allowed"});
    }
    if (const auto origin = request.header("Origin"); origin && !is_loopback_origin(*origin)) {
        return fail_with(Reply{403, "Forbidden: Origin header is not allowed"});
    }
    return {};
}

Result<void, Reply> require_bearer_with_state(Database& db, const HttpExchange& request) {
    const auto stored = db.get_mcp_token();
    if (!stored) return fail_with(Reply{500, "Database error reading MCP token"});
    const std::string token = stored->value_or("");
    if (token.empty())
        return fail_with(Reply{503, "No MCP token set. Generate one in Korvalune → AI & MCP."});
    if (!equal_in_constant_time(presented_token(request.header("Authorization").value_or("")), token)) {
        return fail_with(Reply{401, "Invalid or missing bearer token"});
    }
    return {};
}

}  // namespace korvalune::mcp
