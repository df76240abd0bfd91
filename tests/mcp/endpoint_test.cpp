#include "base/text.h"
#include "connection/mcp_status.h"
#include "mcp/server.h"
#include "mcp/sessions.h"
#include "mcp/start.h"
#include "support/mcp_calls.h"
#include "support/raw_connection.h"

namespace korvalune::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using HeaderChanges = std::map<std::string, std::string>;

constexpr const char* ping = R"({"jsonrpc":"2.0","id":"a","method":"ping"})";

class Endpoint : public testing::Test {
protected:
    Endpoint() { must(app.db().set_mcp_token("token")); }

    /// Sends a proper request, but for the changed headers; an empty one is left out.
    std::string send(std::string_view line, HeaderChanges headers = {}, std::string_view body = ping) {
        headers.insert({{"Host", "localhost:1423"},
                        {"Authorization", "Bearer token"},
                        {"Content-Type", "application/json"},
                        {"Accept", "application/json, text/event-stream"},
                        {"Mcp-Session-Id", session}});
        std::string request =
            fmt::format("{} HTTP/1.1\r\nConnection: close\r\nContent-Length: {}\r\n", line, body.size());
        for (const auto& [name, value] : headers) {
            if (!value.empty()) request += fmt::format("{}: {}\r\n", name, value);
        }
        RawConnection connection(status().port);
        connection.send(request + "\r\n" + std::string(body));
        return connection.read_to_end();
    }

    std::string initialize(std::string_view version = "2025-06-18") {
        const std::string answer = send(
            "POST /mcp", {{"Mcp-Session-Id", ""}},
            fmt::format(
                R"({{"jsonrpc":"2.0","id":0,"method":"initialize","params":{{"protocolVersion":"{}"}}}})",
                version));
        session = split(answer, "Mcp-Session-Id: ").at(1).substr(0, 36);
        return answer;
    }

    std::string answer(std::string_view method, std::string_view params) {
        const mcp::RpcResult outcome = mcp::KorvaluneMcpServer(app.state()).answer(method, json(params));
        return outcome ? outcome->dump() : to_json_text(outcome.error());
    }

    McpStatus::Snapshot status() { return app.state().mcp_status.snapshot(); }

    TestApp app;
    std::string session;
};

TEST_F(Endpoint, TakesTheNextFreePortOrSaysThatThereIsNone) {
    const auto second = mcp::start(app.state(), 1423);
    EXPECT_EQ(status().port, 1424);
    const auto any = mcp::start(app.state(), 0);
    EXPECT_THAT(send("GET /"), EndsWith("Korvalune MCP server. Connect your MCP client to /mcp"));

    const auto last = mcp::start(app.state(), 65535);
    EXPECT_EQ(mcp::start(app.state(), 65535), nullptr);
    EXPECT_FALSE(status().running);
    EXPECT_EQ(status().last_error, "all MCP candidate ports (65535..65535) in use");
}

TEST_F(Endpoint, AnswersEachKindOfRequestWithItsStatus) {
    initialize();
    const std::tuple<const char*, HeaderChanges, int> cases[] = {
        {"POST /mcp", {{"Authorization", "Bearer   token "}, {"Origin", "http://[::1]:6274"}}, 200},
        {"GET /", {{"Authorization", ""}}, 200},
        {"POST /", {}, 405},
        {"GET /other", {{"Authorization", ""}}, 401},
        {"GET /mcpx", {}, 404},
        {"PUT /mcp", {}, 405},
        {"POST /mcp", {{"Authorization", "bearer token"}}, 401},
        {"POST /mcp", {{"Authorization", "Bearer tokem"}}, 401},
        {"POST /mcp", {{"Authorization", "Bearer token1"}}, 401},
        {"POST /mcp", {{"Authorization", "Bearer token\u00A0"}}, 401},
        {"POST /mcp", {{"Host", "localhost.evil.example:1423"}}, 403},
        {"POST /mcp", {{"Origin", "https://evil.example"}}, 403},
        {"POST /mcp", {{"Origin", "null"}}, 403},
        {"POST /mcp", {{"Host", "localhost:1423\r\nHost: localhost:1423"}}, 400},
        {"POST /mcp", {{"Origin", "http://localhost\r\nOrigin: https://evil.example"}}, 400},
        {"POST /mcp", {{"Content-Type", "text/plain"}}, 415},
        {"POST /mcp", {{"Accept", "application/json"}}, 406},
        {"GET /mcp", {{"Accept", "application/json"}}, 406},
        {"POST /mcp", {{"Mcp-Session-Id", ""}}, 400},
        {"POST /mcp", {{"Mcp-Session-Id", "unknown"}}, 404},
        {"POST /mcp", {{"MCP-Protocol-Version", "1999-01-01"}}, 400},
    };
    for (const auto& [line, headers, status] : cases) {
        EXPECT_THAT(send(line, headers), StartsWith(fmt::format("HTTP/1.1 {}", status)))
            << line << testing::PrintToString(headers);
    }
    for (const std::string& body : {std::string("{"), fmt::format("[{}]", ping), std::string(100'000, '[')}) {
        EXPECT_THAT(send("POST /mcp", {}, body), StartsWith("HTTP/1.1 400"));
    }
}

TEST_F(Endpoint, FollowsTheStoredTokenFromRequestToRequest) {
    must(app.db().set_mcp_token("rotated"));
    EXPECT_THAT(send("POST /mcp"), EndsWith("Invalid or missing bearer token"));
    must(app.db().set_mcp_token(""));
    EXPECT_THAT(send("POST /mcp", {{"Authorization", ""}}), StartsWith("HTTP/1.1 503"));
}

TEST_F(Endpoint, ASessionLastsUntilItIsDeleted) {
    EXPECT_THAT(initialize("1999-01-01"), HasSubstr(R"("protocolVersion":"2025-11-25")"));
    EXPECT_THAT(initialize(), HasSubstr(R"("protocolVersion":"2025-06-18")"));
    EXPECT_THAT(send("POST /mcp", {}, R"({"jsonrpc":"2.0","method":"notifications/initialized"})"),
                StartsWith("HTTP/1.1 202"));
    EXPECT_THAT(send("POST /mcp"), HasSubstr("data: {\"id\":\"a\",\"jsonrpc\":\"2.0\",\"result\":{}}\n\n"));
    EXPECT_THAT(send("DELETE /mcp"), StartsWith("HTTP/1.1 202"));
    EXPECT_THAT(send("POST /mcp"), EndsWith("Not Found: Session not found"));
}

TEST_F(Endpoint, RefusesAKeyGivenTwiceWhereverItStands) {
    initialize();
    const auto call = [](std::string_view params) {
        return fmt::format(R"({{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{}}})", params);
    };
    const std::pair<std::string, std::string> cases[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"ping","method":"tools/list"})",
         "Bad Request: duplicate field `method`"},
        {call(R"({"name":"get_projects","name":"delete_project","arguments":{"id":"p"}})"),
         R"("error":{"code":-32602,"message":"duplicate field `name`"})"},
        {call(R"({"name":"get_scan","arguments":{"id":"a","id":"b"}})"),
         "failed to deserialize parameters: duplicate field `id`"},
        {call(R"({"name":"create_schedule","arguments":{"input":{"project_id":"p","frequency":"weekly",)"
              R"("frequency":"monthly","day_of_month":1,"time_of_day":"09:00","enabled":true,)"
              R"("scan_all_keywords":true}}})"),
         "failed to deserialize parameters: duplicate field `frequency`"},
        {R"({"jsonrpc":"2.0","id":1,"method":"prompts/get","params":{"name":"korvalune-client-report",)"
         R"("arguments":{"project_id":"a","project_id":"b"}}})",
         "duplicate field `project_id`"},
    };
    for (const auto& [body, refusal] : cases) {
        EXPECT_THAT(send("POST /mcp", {}, body), HasSubstr(refusal)) << body;
    }
    EXPECT_TRUE(must(app.db().get_schedules()).empty());
}

TEST(Sessions, TheOneUnusedForLongestMakesRoom) {
    mcp::Sessions sessions;
    const std::string busy = sessions.open();
    const std::string idle = sessions.open();
    for (size_t count = 0; count < mcp::Sessions::limit; ++count) {
        EXPECT_TRUE(sessions.use(busy));
        sessions.open();
    }
    EXPECT_FALSE(sessions.use(idle));
}

TEST_F(Endpoint, EachFailureTakesItsOwnForm) {
    EXPECT_EQ(answer("resources/read", "{}"), R"({"code":-32601,"message":"resources/read"})");
    EXPECT_EQ(answer("tools/call", R"({"name":"get_mcp_analyst_skill","task":{}})"),
              R"({"code":-32602,"message":"Tool does not support task-based invocation"})");
    EXPECT_EQ(answer("prompts/get", R"({"name":"x"})"),
              R"({"code":-32602,"message":"prompt 'x' not found","data":{"available_prompts":)"
              R"(["korvalune-client-report","korvalune-prospect-report"]}})");
    EXPECT_THAT(answer("prompts/get", R"({"name":"korvalune-client-report","arguments":{"to":5}})"),
                HasSubstr("Failed to parse parameters: invalid type: integer `5`, expected a string"));
    EXPECT_EQ(error_of(call_tool(app, "nothing")), "error -32602: tool not found");
    EXPECT_EQ(error_of(call_tool(app, "get_mcp_analyst_skill", nullptr)),
              "refused: failed to deserialize parameters: missing field `name`");
    EXPECT_THAT(error_of(call_tool(app, "get_mcp_analyst_skill", json(R"({"name":"x"})"))),
                StartsWith("refused: Unknown analyst skill: 'x'"));
}

TEST_F(Endpoint, PromptsTakeTheirArgumentsAsPlainText) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"client", "{}", "covering the last 30 days (or the period the user names)."},
        {"client", R"({"project_id":"{period}","from":"May"})",
         R"(for project_id: \"{period}\", covering from May to today.)"},
        {"prospect", R"({"scan_id":"s"})", R"(\n2. Get the report: report_create(scan_id, place_id))"},
        {"prospect", R"({"scan_id":"s","place_id":"p"})",
         R"(report_create(scan_id: \"s\", place_id: \"p\"))"},
    };
    for (const auto& [kind, arguments, text] : cases) {
        const std::string params =
            fmt::format(R"({{"name":"korvalune-{}-report","arguments":{}}})", kind, arguments);
        EXPECT_THAT(answer("prompts/get", params), HasSubstr(text));
    }
}

}  // namespace
}  // namespace korvalune::test
