#include "mcp/transport.h"

#include "base/text.h"
#include "mcp/auth.h"
#include "mcp/server.h"

namespace korvalune::mcp {
namespace {

constexpr std::string_view session_header = "Mcp-Session-Id";

tl::unexpected<Reply> plain(int status, std::string text = {}, Headers headers = {}) {
    return fail_with(Reply{status, std::move(text), std::move(headers)});
}

bool accepts(const HttpExchange& request, std::string_view media_type) {
    return contains(to_ascii_lower(request.header("Accept").value_or("")), media_type);
}

bool is_request(const Json& message) {
    return message["method"].as_text() && message.find("id") != nullptr;
}

/// A request, a notification, or a response to a request of ours.
bool is_json_rpc(const Json& message) {
    if (message["jsonrpc"].as_text() != "2.0") return false;
    if (is_request(message)) return message["id"].as_text() || message["id"].as_integer();
    return message["method"].as_text() || message.find("result") != nullptr ||
           message.find("error") != nullptr;
}

Result<Json, Reply> read_message(HttpExchange& request) {
    if (!accepts(request, "application/json") || !accepts(request, "text/event-stream")) {
        return plain(406, "Not Acceptable: Client must accept both application/json and text/event-stream");
    }
    if (!to_ascii_lower(request.header("Content-Type").value_or("")).starts_with("application/json")) {
        return plain(415, "Unsupported Media Type: Content-Type must be application/json");
    }
    Result<Json> message = Json::parse(TRY(request.read_body()), RepeatedKeys::Keep);
    if (!message) return plain(400, "Bad Request: " + message.error());
    if (const auto key = message->repeated_key())
        return plain(400, fmt::format("Bad Request: duplicate field `{}`", *key));
    if (!is_json_rpc(*message)) return plain(400, "Bad Request: expected one JSON-RPC 2.0 message");
    return std::move(*message);
}

std::string response_to(const Json& id, const RpcResult& outcome) {
    const Json response = Json::object({
        {"jsonrpc", "2.0"},
        {"id", id},
        outcome ? Json::Member("result", *outcome) : Json::Member("error", outcome.error()),
    });
    return response.dump();
}

}  // namespace

void Transport::handle(HttpExchange& request) {
    if (const Outcome outcome = route(request); !outcome) request.reply(outcome.error());
}

Transport::Outcome Transport::route(HttpExchange& request) {
    TRY(require_loopback_names(request));
    const std::string_view method = request.method();
    if (request.path() == "/") {
        if (method != "GET" && method != "HEAD") return plain(405, {}, {{"Allow", "GET,HEAD"}});
        return plain(200, "Korvalune MCP server. Connect your MCP client to /mcp");
    }

    TRY(require_bearer_with_state(app_.db, request));
    if (request.path() != "/mcp" && !request.path().starts_with("/mcp/")) return plain(404);
    if (method == "POST") return receive_message(request);
    if (method == "GET") return open_event_stream(request);
    if (method != "DELETE") return plain(405, "Method Not Allowed", {{"Allow", "GET, POST, DELETE"}});
    sessions_.close(TRY(session_of(request)));
    return plain(202);
}

Transport::Outcome Transport::receive_message(HttpExchange& request) {
    const Json message = TRY(read_message(request));
    const std::string_view method = message["method"].as_text().value_or("");
    Headers headers;
    if (method == "initialize" && is_request(message) && !request.header(session_header)) {
        headers.emplace_back(session_header, sessions_.open());
    } else {
        TRY(session_of(request));
    }
    if (!is_request(message)) return plain(202);

    request.begin_events(headers);
    request.end_events(
        response_to(message["id"], KorvaluneMcpServer(app_).answer(method, message["params"])));
    return {};
}

/// We never have anything to say unasked, but a client may listen.
Transport::Outcome Transport::open_event_stream(HttpExchange& request) {
    if (!accepts(request, "text/event-stream"))
        return plain(406, "Not Acceptable: Client must accept text/event-stream");
    const std::string session = TRY(session_of(request));
    request.begin_events({});
    request.hold_events([&] { return !sessions_.use(session); });
    request.end_events(std::nullopt);
    return {};
}

Result<std::string, Reply> Transport::session_of(const HttpExchange& request) {
    const std::string id(request.header(session_header).value_or(""));
    if (id.empty()) return plain(400, "Bad Request: Session ID is required");
    if (!sessions_.use(id)) return plain(404, "Not Found: Session not found");
    if (const auto version = request.header("MCP-Protocol-Version");
        version && !is_supported_protocol(*version)) {
        return plain(400, "Bad Request: Unsupported MCP-Protocol-Version");
    }
    return id;
}

}  // namespace korvalune::mcp
