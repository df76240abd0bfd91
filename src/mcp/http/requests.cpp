/*
 * Turns the bytes of one connection into HTTP/1.1 requests, hands each to the handler, and writes
 * the answers back. `serve_requests` loops on the connection's own thread and makes a new
 * `Exchange` for each request, while one `input` string outlives them all and carries bytes
 * already received into the next. The decision to keep the connection is made when an answer's
 * head is composed, and `can_go_on` gives it again after the handler, so what the client was told
 * and what the loop does agree. A place among the server's connections is asked for, and given up,
 * through `ConnectionStanding`.
 */
#include "mcp/http/requests.h"

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>

#include "base/log.h"
#include "base/text.h"

namespace korvalune::mcp {
namespace {

namespace http = boost::beast::http;
using namespace std::chrono_literals;

std::string_view view_of(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

constexpr std::string_view closing = "Connection: close\r\n";

/// `connection` says how the connection goes on afterwards, unless the answer is an interim one.
std::string response_head(int status, const Headers& headers, std::string_view connection = {}) {
    std::string head = fmt::format("HTTP/1.1 {} {}\r\n", status,
                                   view_of(http::obsolete_reason(http::int_to_status(status))));
    for (const auto& [name, value] : headers) {
        head += fmt::format("{}: {}\r\n", name, value);
    }
    // `connection` brings its own line end. Left empty, as for the interim 100, the head ends in
    // just the blank line.
    return head.append(connection).append("\r\n");
}

std::string head_of(const Reply& reply, std::string_view connection) {
    Headers headers = reply.headers;
    // Sent even for an empty text: on a connection that stays open, the client finds the end of
    // the answer by this length.
    headers.emplace_back("Content-Length", std::to_string(reply.text.size()));
    const bool is_typed = std::ranges::any_of(
        headers, [](const auto& header) { return equals_ignoring_ascii_case(header.first, "Content-Type"); });
    if (!reply.text.empty() && !is_typed) headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
    return response_head(reply.status, headers, connection);
}

// "hello" becomes "5\r\nhello\r\n". Empty bytes become "0\r\n\r\n", which ends a chunked body, so
// only the end of a stream may pass them.
std::string chunk(std::string_view bytes) {
    return fmt::format("{:x}\r\n{}\r\n", bytes.size(), bytes);
}

Reply refusal_of(const boost::beast::error_code& error) {
    if (error == http::error::body_limit) return {413, "Payload Too Large"};
    if (error == http::error::header_limit) return {431, "Request Header Fields Too Large"};
    return {400, "Bad Request: " + error.message()};
}

class Exchange final : public HttpExchange {
public:
    /// `input` holds what has arrived and is not parsed yet; it carries over to the next request.
    Exchange(ClientSocket& socket, std::string& input, const HttpLimits& limits, ConnectionStanding& standing)
        : socket_(socket), input_(input), limits_(limits), standing_(standing) {
        parser_.header_limit(limits.header_bytes);
        parser_.body_limit(limits.body_bytes);
    }

    Result<void, Reply> read_head(Deadline deadline) {
        return parse_until([&] { return parser_.is_header_done(); }, deadline);
    }

    // An unread body leaves the parser unfinished, and its bytes would be parsed as the next
    // request. `keep_alive` covers what the client's version and headers ask for.
    bool can_go_on() const {
        return is_admitted_ && !must_close_ && parser_.is_done() && parser_.keep_alive();
    }

    /// A client that reuses its connection within the time said here never finds it closed to make room.
    std::string connection_header() {
        // Kept in `must_close_`, as places may free up before the handler returns, and the loop
        // must still close a connection that was announced as closing.
        if (can_go_on() && !standing_.may_stay_open()) must_close_ = true;
        if (!can_go_on()) return std::string(closing);
        // A grace of 6000 ms gives 5; one of 1500 ms gives 0, which is raised to 1.
        const auto seconds = std::chrono::floor<std::chrono::seconds>(limits_.grace) - 1s;
        return fmt::format("Keep-Alive: timeout={}\r\n", std::max<int64_t>(seconds.count(), 1));
    }

    bool admit() override {
        is_admitted_ = is_admitted_ || standing_.prove();
        return is_admitted_;
    }

    void close_after_answer() override { must_close_ = true; }

    std::stop_token client_left() const override { return standing_.client_left(); }

    std::string_view method() const override { return view_of(parser_.get().method_string()); }

    std::string_view path() const override {
        const std::string_view target = view_of(parser_.get().target());
        // Without a '?', `find` gives `npos` and the whole target remains.
        return target.substr(0, target.find('?'));
    }

    std::optional<std::string_view> header(std::string_view name) const override {
        const auto found = parser_.get().find({name.data(), name.size()});
        if (found == parser_.get().end()) return std::nullopt;
        return view_of(found->value());
    }

    size_t header_count(std::string_view name) const override {
        return parser_.get().count({name.data(), name.size()});
    }

    Result<std::string, Reply> read_body() override {
        // Such a client may hold its body back until it sees this interim answer, so it goes out
        // before the wait.
        if (equals_ignoring_ascii_case(header("Expect").value_or(""), "100-continue")) {
            socket_.send(response_head(100, {}));
        }
        TRY(parse_until([&] { return parser_.is_done(); }, deadline_in(limits_.stall)));
        // Moved out of the parser, so a second call does not give the body again.
        return std::move(parser_.get().body());
    }

    void reply(const Reply& reply) override {
        // An answer to HEAD keeps the length of the text but leaves the text out.
        socket_.send(head_of(reply, connection_header()) + (method() == "HEAD" ? "" : reply.text));
    }

    void begin_events(const Headers& own_headers) override {
        Headers headers = {{"Content-Type", "text/event-stream"},
                           {"Cache-Control", "no-cache"},
                           {"Transfer-Encoding", "chunked"}};
        headers.insert(headers.end(), own_headers.begin(), own_headers.end());
        // The connection header is settled here, so a body still unread at this point makes the
        // stream announce a close. The filler is an event stream comment, which clients ignore.
        socket_.defer(response_head(200, headers, connection_header()) + chunk("retry: 3000\n"),
                      chunk(":\n\n"));
    }

    void hold_events(const std::function<bool()>& is_over) override {
        // Sends the deferred opening now, so the client sees the stream begin before any event
        // exists.
        socket_.send_keep_alive();
        // Arriving bytes end the wait too, and stay in `input_` for the next request.
        while (!is_over() && socket_.receive(input_, deadline_in(1s)) == ClientSocket::Arrival::Nothing) {
        }
    }

    void send_event(std::string_view data) override {
        socket_.send_between_keep_alives(chunk(fmt::format("data: {}\n\n", data)));
    }

    void end_events(std::optional<std::string_view> data) override {
        // The last event and the closing empty chunk leave in one send.
        socket_.send((data ? chunk(fmt::format("data: {}\n\n", *data)) : "") + chunk(""));
    }

private:
    Result<void, Reply> parse_until(const std::function<bool()>& is_done, Deadline deadline) {
        // Bytes left from before are parsed first, without waiting. The one deadline covers the
        // whole loop, so a trickle of bytes does not extend it.
        for (bool needs_more = input_.empty(); !is_done();) {
            // The parser limits heads and bodies, but not the lines between the chunks of a body.
            if (needs_more && input_.size() > limits_.header_bytes)
                return fail_with(refusal_of(http::error::header_limit));
            if (needs_more && socket_.receive(input_, deadline) != ClientSocket::Arrival::Bytes) {
                return fail_with(Reply{408, "Request Timeout"});
            }
            boost::beast::error_code error;
            input_.erase(0, parser_.put(boost::asio::buffer(input_), error));
            if (error && error != http::error::need_more) return fail_with(refusal_of(error));
            // `need_more` means the rest of `input_` is an incomplete piece: it stays there, and
            // the next bytes are appended to it.
            needs_more = error || input_.empty();
        }
        return {};
    }

    ClientSocket& socket_;
    std::string& input_;
    const HttpLimits& limits_;
    ConnectionStanding& standing_;
    // Holds a single message. The views given by `method`, `path` and `header` point into it, so
    // they must not outlive the exchange.
    http::request_parser<http::string_body> parser_;
    bool is_admitted_ = false;
    bool must_close_ = false;
};

/// False when the connection must close.
bool serve_request(ClientSocket& socket, std::string& input, const HttpLimits& limits,
                   const HttpHandler& handler, ConnectionStanding& standing, Deadline head_deadline) {
    Exchange exchange(socket, input, limits, standing);
    if (const auto head = exchange.read_head(head_deadline); !head) {
        turn_away(socket, head.error());
        return false;
    }
    // The server's thread may have sent its 503 while the head was arriving, and then the handler
    // must not run.
    if (!standing.begin_request()) return false;
    try {
        handler(exchange);
    } catch (const std::exception& error) {
        log_error("[MCP] request failed: {}", error.what());
        // Part of an answer may have gone already, so the connection cannot carry another.
        return false;
    }
    return exchange.can_go_on();
}

}  // namespace

void serve_requests(ClientSocket& socket, const HttpLimits& limits, const HttpHandler& handler,
                    ConnectionStanding& standing) {
    // Until a request has shown the token, a connection has little time, and is never left open.
    // A connection that never says anything is closed without an answer, and at once: nothing is unread.
    std::string input;
    // Covers the first byte and the rest of the head together: with 2 s, a first byte after 1.5 s
    // leaves 0.5 s.
    Deadline head_deadline = deadline_in(limits.proof);
    if (socket.receive(input, head_deadline) != ClientSocket::Arrival::Bytes) return socket.interrupt();
    while (serve_request(socket, input, limits, handler, standing, head_deadline)) {
        standing.set_idle(true);
        // Bytes left in `input` already belong to the next request, so there is no wait for them.
        const bool has_more =
            !input.empty() || socket.receive(input, deadline_in(limits.idle)) == ClientSocket::Arrival::Bytes;
        // Asked first, so that the connection stops being idle before its next request is read.
        // False means that it was closed to make room meanwhile.
        if (!standing.set_idle(false) || !has_more) break;
        head_deadline = deadline_in(limits.stall);
    }
    // Before the gentle close, which can take a moment, so that the place is free for another
    // client during it.
    standing.end();
    socket.close_gently();
}

void turn_away(ClientSocket& socket, const Reply& reply) {
    socket.send(reply_text(reply));
}

// Always announces a close, so it suits only answers after which the connection ends.
std::string reply_text(const Reply& reply) {
    return head_of(reply, closing) + reply.text;
}

}  // namespace korvalune::mcp
