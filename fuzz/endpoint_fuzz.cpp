#include <utility>

#include <gmock/gmock.h>

#include "base/text.h"
#include "connection/mcp_status.h"
#include "fuzzed_app.h"
#include "fuzzer.h"
#include "support/raw_connection.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::HasSubstr;

constexpr const char* ping = R"({"jsonrpc":"2.0","id":"a","method":"ping"})";
constexpr const char* initialize =
    R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})";
constexpr const char* messages[] = {
    ping,
    initialize,
    R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1}})",
    R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_logs","arguments":{"limit":1}}})",
    R"({"jsonrpc":"2.0","id":2,"method":"prompts/get",
        "params":{"name":"korvalune-client-report","arguments":{"project":"Perth"}}})",
};

std::string head(std::string_view method, std::string_view session) {
    return fmt::format(
        "{} /mcp?a=b HTTP/1.1\r\nHost: localhost:1423\r\nOrigin: http://[::1]:6274\r\n"
        "Authorization: Bearer token\r\nAccept: application/json, text/event-stream\r\n"
        "Content-Type: application/json\r\nMCP-Protocol-Version: 2025-06-18\r\n{}",
        method, session);
}

std::string post(std::string_view body, std::string_view session = "") {
    return fmt::format("{}Content-Length: {}\r\n\r\n{}", head("POST", session), body.size(), body);
}

std::string make_request(Mutator& mutator, std::string_view session) {
    const std::string body = mutator.pick(messages);
    if (mutator.one_in(3)) return post(mutator.distort(json(body)).dump(), session);
    if (mutator.one_in(4)) return post(mutator.damage(body, body), session);
    const Seeds requests = {
        post(body, session) + post(ping, session),
        head("GET", session) + "\r\n",
        head("DELETE", session) + "\r\n",
        fmt::format(
            "{}Expect: 100-continue\r\nTransfer-Encoding: chunked\r\n\r\n{:x};a=b\r\n{}\r\n0\r\nA: b\r\n\r\n",
            head("POST", session), body.size(), body),
    };
    return mutator.damage(mutator.pick(requests), mutator.pick(requests));
}

TEST(Fuzz, Endpoint) {
    FuzzedApp app;
    must(app.db().set_mcp_token("token"));
    const auto exchange = [&](std::string_view request) {
        RawConnection connection(app.state().mcp_status.snapshot().port);
        connection.send(request);
        connection.finish_sending();
        return connection.read_to_end();
    };
    // Each round opens a session, which also shows that the round before did no harm, and ends it, as a
    // client does, since the door keeps a session that is still open however many come after it.
    std::string session;
    const auto open_session = [&] {
        const std::string answer = exchange(post(initialize));
        session =
            fmt::format("Mcp-Session-Id: {}\r\n", split(answer, "Mcp-Session-Id: ").at(1).substr(0, 36));
        return session;
    };

    fuzz([&](Mutator& mutator) { return make_request(mutator, open_session()); },
         [&](const std::string& request) {
             const std::string answer = exchange(request);
             EXPECT_THAT(answer, testing::Not(HasSubstr("HTTP/1.1 5")));
             EXPECT_TRUE(contains(request, "token") || !contains(answer, "jsonrpc")) << answer;
             if (!session.empty()) exchange(head("DELETE", std::exchange(session, "")) + "\r\n");
             app.settle();
         });
}

}  // namespace
}  // namespace korvalune::test
