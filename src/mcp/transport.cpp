#include "mcp/transport.h"

#include <algorithm>
#include <atomic>
#include <span>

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

constexpr std::string_view one_message = "Bad Request: expected one JSON-RPC 2.0 message";

bool is_request(const Json& message) {
    return message["method"].as_text() && message.find("id") != nullptr;
}

std::string_view method_of(const Json& message) {
    return message["method"].as_text().value_or("");
}

bool is_initialize(const Json& message) {
    return is_request(message) && method_of(message) == "initialize";
}

/// A text or a whole number, which is echoed as it came: a number beyond what 64 bits hold could not be.
bool is_request_id(const Json& id) {
    return id.as_text() || id.as_integer() || id.as_unsigned();
}

/// A request, a notification, or a response to a request of ours.
bool is_json_rpc(const Json& message) {
    if (message["jsonrpc"].as_text() != "2.0") return false;
    if (is_request(message)) return is_request_id(message["id"]);
    return message["method"].as_text() || message.find("result") != nullptr ||
           message.find("error") != nullptr;
}

/// The messages of a body: the one that it is, or those of a batch.
std::span<const Json> messages_of(const Json& body) {
    return body.is_array() ? std::span(body.items()) : std::span(&body, 1);
}

Result<void, Reply> check_message(const Json& message) {
    if (const auto key = message.repeated_key())
        return plain(400, fmt::format("Bad Request: duplicate field `{}`", *key));
    if (!is_json_rpc(message)) return plain(400, std::string(one_message));
    // A notification gets no answer that could refuse a repeat in its parameters, so it is refused here.
    if (const auto key = repeated_key_of_params(message["params"]); key && !is_request(message))
        return plain(400, fmt::format("Bad Request: duplicate field `{}`", *key));
    return {};
}

/// One message or a batch of them, each checked; whether a batch may come is for the session to say.
Result<Json, Reply> read_body(HttpExchange& request) {
    if (!accepts(request, "application/json") || !accepts(request, "text/event-stream")) {
        return plain(406, "Not Acceptable: Client must accept both application/json and text/event-stream");
    }
    if (!to_ascii_lower(request.header("Content-Type").value_or("")).starts_with("application/json")) {
        return plain(415, "Unsupported Media Type: Content-Type must be application/json");
    }
    Result<Json> body = Json::parse(TRY(request.read_body()), RepeatedKeys::Keep);
    if (!body) return plain(400, "Bad Request: " + body.error());
    if (body->is_array() && body->items().empty()) return plain(400, std::string(one_message));
    for (const Json& message : messages_of(*body)) {
        TRY(check_message(message));
    }
    return std::move(*body);
}

/// A message that breaks the lifecycle, refused as a JSON-RPC error that answers no request.
tl::unexpected<Reply> invalid_request(std::string_view message) {
    const Json error = Json::object({{"code", -32600}, {"message", message}});
    const Json response = Json::object({{"jsonrpc", "2.0"}, {"error", error}, {"id", nullptr}});
    return plain(400, response.dump(), {{"Content-Type", "application/json"}});
}

/// A request's key among the calls under way.
std::string call_key(std::string_view session, const Json& id) {
    return fmt::format("{}\n{}", session, id.dump());
}

/// A tool call as its client follows it: over an event stream, which carries progress if the client gave a
/// token for it, and which ends the call's waits as soon as the client hangs up or cancels it.
class ClientCall final : public CallContext {
public:
    ClientCall(AppState& app, HttpExchange& request, const Json& params)
        : app_(app),
          request_(request),
          progress_token_(params["_meta"]["progressToken"]),
          on_quitting_(app.quitting, [this] { stop_.request_stop(); }),
          on_leaving_(request.client_left(), [this] { stop_.request_stop(); }) {}

    bool wants_progress() const override { return progress_token_.as_text() || progress_token_.as_number(); }

    void report_progress(double done, double total) override {
        if (!wants_progress()) return;
        const Json progress =
            Json::object({{"progressToken", progress_token_}, {"progress", done}, {"total", total}});
        request_.send_event(
            Json::object({{"jsonrpc", "2.0"}, {"method", "notifications/progress"}, {"params", progress}})
                .dump());
    }

    bool pause(std::chrono::milliseconds duration) override {
        return app_.desktop.clock.sleep_for(duration, stop_.get_token());
    }

    std::stop_token stop_token() const override { return stop_.get_token(); }

    /// For any thread.
    void cancel() {
        is_cancelled_ = true;
        stop_.request_stop();
    }

    bool is_cancelled() const { return is_cancelled_; }

private:
    AppState& app_;
    HttpExchange& request_;
    const Json progress_token_;
    std::stop_source stop_;
    std::atomic<bool> is_cancelled_ = false;
    const std::stop_callback<std::function<void()>> on_quitting_;
    const std::stop_callback<std::function<void()>> on_leaving_;
};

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
    TRY(require_loopback_names(request, port_));
    const std::string_view method = request.method();
    if (request.path() == "/") {
        if (method != "GET" && method != "HEAD") return plain(405, {}, {{"Allow", "GET,HEAD"}});
        return plain(200, "Korvalune MCP server. Connect your MCP client to /mcp");
    }

    TRY(require_bearer_with_state(app_.db, request));
    if (!request.admit())
        return plain(503, "Service Unavailable: too many connections", {{"Retry-After", "1"}});
    if (request.path() != "/mcp" && !request.path().starts_with("/mcp/")) return plain(404);
    if (method == "POST") return receive_message(request);
    if (method == "GET") return open_event_stream(request);
    if (method != "DELETE") return plain(405, "Method Not Allowed", {{"Allow", "GET, POST, DELETE"}});
    sessions_.close(TRY(session_of(request)).id());
    return plain(202);
}

Transport::Outcome Transport::receive_message(HttpExchange& request) {
    const Json body = TRY(read_body(request));
    const bool initializes = std::ranges::any_of(messages_of(body), is_initialize);
    Headers headers;
    std::string session;
    std::optional<Sessions::Use> use;
    if (!body.is_array() && initializes && !request.header(session_header)) {
        const auto opened =
            sessions_.open(negotiated_protocol(body["params"]["protocolVersion"].as_text().value_or("")));
        if (!opened) {
            return plain(503, "Service Unavailable: too many sessions",
                         {{"Retry-After", std::to_string(opened.error().count())}});
        }
        session = *opened;
        headers.emplace_back(session_header, session);
    } else {
        use.emplace(TRY(session_of(request)));
        // A session is initialised once, by the request that opened it.
        if (initializes) return invalid_request("Invalid Request: Server already initialized");
        if (body.is_array() && !allows_batches(use->protocol())) return plain(400, std::string(one_message));
        session = use->id();
    }

    std::vector<const Json*> requests;
    for (const Json& message : messages_of(body)) {
        if (is_request(message)) {
            requests.push_back(&message);
        } else if (method_of(message) == "notifications/cancelled") {
            cancel(call_key(session, message["params"]["requestId"]));
        }
    }
    if (requests.empty()) return plain(202);

    // The answers of a batch go out one event each, in the order of its requests.
    request.begin_events(headers);
    for (const Json* message : requests) {
        // A cancelled request gets no answer; its stream still ends, so its connection serves on.
        const std::optional<std::string> response = answer(request, session, *message);
        if (message != requests.back()) {
            if (response) request.send_event(*response);
        } else {
            request.end_events(response);
        }
    }
    return {};
}

std::optional<std::string> Transport::answer(HttpExchange& request, const std::string& session,
                                             const Json& message) {
    ClientCall call(app_, request, message["params"]);
    const auto enrolment = enrol(call_key(session, message["id"]), [&call] { call.cancel(); });
    const RpcResult outcome = KorvaluneMcpServer(app_).answer(method_of(message), message["params"], call);
    withdraw(enrolment);
    if (call.is_cancelled()) return std::nullopt;
    return response_to(message["id"], outcome);
}

Transport::Enrolment Transport::enrol(std::string key, std::function<void()> cancel) {
    const std::scoped_lock lock(calls_mutex_);
    return calls_.emplace(std::move(key), std::move(cancel));
}

void Transport::withdraw(Enrolment enrolment) {
    const std::scoped_lock lock(calls_mutex_);
    calls_.erase(enrolment);
}

void Transport::cancel(const std::string& key) {
    const std::scoped_lock lock(calls_mutex_);
    const auto [first, last] = calls_.equal_range(key);
    for (auto call = first; call != last; ++call) {
        call->second();
    }
}

/// We never have anything to say unasked, but a client may listen.
Transport::Outcome Transport::open_event_stream(HttpExchange& request) {
    if (!accepts(request, "text/event-stream"))
        return plain(406, "Not Acceptable: Client must accept text/event-stream");
    const Sessions::Use use = TRY(session_of(request));
    request.begin_events({});
    request.hold_events([&] { return !sessions_.is_open(use.id()); });
    request.end_events(std::nullopt);
    return {};
}

Result<Sessions::Use, Reply> Transport::session_of(const HttpExchange& request) {
    const std::string id(request.header(session_header).value_or(""));
    if (id.empty()) return plain(400, "Bad Request: Session ID is required");
    std::optional<Sessions::Use> use = sessions_.use(id);
    if (!use) return plain(404, "Not Found: Session not found");
    if (const auto version = request.header("MCP-Protocol-Version");
        version && !is_supported_protocol(*version)) {
        return plain(400, "Bad Request: Unsupported MCP-Protocol-Version");
    }
    return std::move(*use);
}

}  // namespace korvalune::mcp
