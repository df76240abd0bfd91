/*
 * Drives the MCP endpoint over raw connections, from the headers of a single request to hundreds
 * of clients at once, and checks its sessions and JSON-RPC answers. The fixture stores a token,
 * and initialize() keeps the session id that later requests carry, so most tests call it first.
 * send() uses a new connection for each request and reads until it closes, while
 * keep_alive_request() only builds the text for connections that a test holds open itself.
 * answer() goes round HTTP and asks the server object directly. The Sessions test needs no server
 * and runs on a clock of its own.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "base/text.h"
#include "connection/mcp_status.h"
#include "mcp/server.h"
#include "mcp/sessions.h"
#include "mcp/start.h"
#include "support/http_stand_in.h"
#include "support/mcp_calls.h"
#include "support/raw_connection.h"
#include "support/samples.h"
#include "support/sanitizers.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using HeaderChanges = std::map<std::string, std::string>;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The id is a string, so an answer to this request carries "id":"a" with its quotes.
constexpr const char* ping = R"({"jsonrpc":"2.0","id":"a","method":"ping"})";

class Endpoint : public testing::Test {
protected:
    // Every request made with the defaults presents this token, so it has to be stored before the
    // first one.
    Endpoint() { must(app.db().set_mcp_token("token")); }

    /// Sends a proper request, but for the changed headers; an empty one is left out.
    std::string send(std::string_view line, HeaderChanges headers = {}, std::string_view body = ping) {
        // insert() leaves keys that are already there alone, so the caller's changes win over
        // these defaults. An empty value also holds its key and is skipped when the headers are
        // written, which is how {"Authorization", ""} leaves that header out.
        headers.insert({{"Host", fmt::format("localhost:{}", status().port)},
                        {"Authorization", "Bearer token"},
                        {"Content-Type", "application/json"},
                        {"Accept", "application/json, text/event-stream"},
                        {"Mcp-Session-Id", session}});
        // Connection: close asks the server to end the connection after its answer, which
        // read_to_end() waits for.
        std::string request =
            fmt::format("{} HTTP/1.1\r\nConnection: close\r\nContent-Length: {}\r\n", line, body.size());
        // Values are written as they are, so one that contains \r\n adds another header line. The
        // cases with a doubled Host or Origin depend on this.
        for (const auto& [name, value] : headers) {
            if (!value.empty()) request += fmt::format("{}: {}\r\n", name, value);
        }
        RawConnection connection(status().port);
        connection.send(request + "\r\n" + std::string(body));
        return connection.read_to_end();
    }

    // Opens a new session and makes it the current one, replacing any earlier id. The request
    // itself is sent without a session id.
    std::string initialize(std::string_view version = "2025-06-18") {
        const std::string answer = send(
            "POST /mcp", {{"Mcp-Session-Id", ""}},
            fmt::format(
                R"({{"jsonrpc":"2.0","id":0,"method":"initialize","params":{{"protocolVersion":"{}"}}}})",
                version));
        // The id is the 36 characters after the header's name. If the header is missing, at(1)
        // throws, so a refused initialize fails here and not in some later request.
        session = split(answer, "Mcp-Session-Id: ").at(1).substr(0, 36);
        return answer;
    }

    // No token, header or session plays a part here. A result and an error both come back as JSON
    // text, so a test can compare either with a string.
    std::string answer(std::string_view method, std::string_view params) {
        const mcp::RpcResult outcome = mcp::KorvaluneMcpServer(app.state()).answer(method, json(params));
        return outcome ? outcome->dump() : to_json_text(outcome.error());
    }

    // Taken anew at each call and describes the server started last, so send() follows whichever
    // server a test has just started.
    McpStatus::Snapshot status() { return app.state().mcp_status.snapshot(); }

    /// A request on a connection that stays open, as an assistant's client keeps it.
    std::string keep_alive_request(std::string_view body) {
        // Without Connection: close the same connection can carry a further request. The session
        // id is read as the text is built, so initialize() has to come first.
        return fmt::format(
            "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer token\r\n"
            "Content-Type: application/json\r\nAccept: application/json, text/event-stream\r\n"
            "Mcp-Session-Id: {}\r\nContent-Length: {}\r\n\r\n{}",
            session, body.size(), body);
    }

    /// The scan "endless", which runs for as long as a test wants to wait on it.
    void store_endless_scan() {
        // Written straight to the database with the status Running; no scan is started for it.
        Scan scan;
        scan.id = "endless";
        scan.project_id = store_project(app.db()).id;
        scan.keyword = "plumber";
        scan.status = ScanStatus::Running;
        must(app.db().create_scan(scan));
    }

    /// The ids of this process's threads, which are not used again for a long while.
    static std::set<std::string> thread_ids() {
        // Linux lists each thread of a process as an entry of /proc/self/task, named by its id.
        // The set is sorted, which std::ranges::set_difference needs.
        std::set<std::string> ids;
        for (const std::filesystem::directory_entry& task :
             std::filesystem::directory_iterator("/proc/self/task")) {
            ids.insert(task.path().filename());
        }
        return ids;
    }

    TestApp app;
    std::string session;
};

TEST_F(Endpoint, TakesTheNextFreePortOrSaysThatThereIsNone) {
    // The expected 1424 means that 1423 is already taken. Each server is held in a variable to the
    // end of the test, so its port is not given back between the steps.
    const auto second = mcp::start(app.state(), 1423);
    EXPECT_EQ(status().port, 1424);
    // Port 0 lets the system choose a free port, which status() then tells.
    const auto any = mcp::start(app.state(), 0);
    EXPECT_THAT(send("GET /"), EndsWith("Korvalune MCP server. Connect your MCP client to /mcp"));

    // 65535 is the highest port, so once it is taken there is no next one to try, and the range in
    // the error has a single member.
    const auto last = mcp::start(app.state(), 65535);
    EXPECT_EQ(mcp::start(app.state(), 65535), nullptr);
    // The status tells of the start that failed, even though the servers started before it are
    // still held.
    EXPECT_FALSE(status().running);
    EXPECT_EQ(status().last_error, "all MCP candidate ports (65535..65535) in use");
}

TEST_F(Endpoint, AnswersEachKindOfRequestWithItsStatus) {
    initialize();
    // Host is judged against this port. A local name with this port or with none is accepted,
    // while port 1, the next port up and the signed form localhost:+port are refused with 403.
    const uint16_t own = status().port;
    // Each case changes a proper request only slightly, so its status shows which check refused
    // it. The scheme's case and extra spaces do not matter, but a no-break space after the token
    // does. The token is checked before the path: GET /other without one gets 401, while GET /mcpx
    // with one gets 404. A header given twice is refused with 400 even if one of its values alone
    // would be accepted.
    const std::tuple<const char*, HeaderChanges, int> cases[] = {
        {"POST /mcp", {{"Authorization", "Bearer   token "}, {"Origin", "http://[::1]:6274"}}, 200},
        {"GET /", {{"Authorization", ""}}, 200},
        {"POST /", {}, 405},
        {"GET /other", {{"Authorization", ""}}, 401},
        {"GET /mcpx", {}, 404},
        {"PUT /mcp", {}, 405},
        {"POST /mcp", {{"Authorization", "bearer token"}, {"Host", ""}}, 200},
        {"POST /mcp", {{"Authorization", "BEARER token"}}, 200},
        {"POST /mcp", {{"Authorization", "Bearertoken"}}, 401},
        {"POST /mcp", {{"Authorization", "Basic token"}}, 401},
        {"POST /mcp", {{"Authorization", "Bearer tokem"}}, 401},
        {"POST /mcp", {{"Authorization", "Bearer token1"}}, 401},
        {"POST /mcp", {{"Authorization", "Bearer token\u00A0"}}, 401},
        {"POST /mcp", {{"Host", "localhost.evil.example:1423"}}, 403},
        {"POST /mcp", {{"Host", "127.0.0.1"}}, 200},
        {"POST /mcp", {{"Host", fmt::format("[::1]:{}", own)}}, 200},
        {"POST /mcp", {{"Host", "127.0.0.1:1"}}, 403},
        {"POST /mcp", {{"Host", fmt::format("localhost:+{}", own)}}, 403},
        {"POST /mcp", {{"Host", "[::1]:80"}}, 403},
        {"GET /", {{"Host", fmt::format("127.0.0.1:{}", own + 1)}}, 403},
        {"POST /mcp", {{"Origin", "https://evil.example"}}, 403},
        {"POST /mcp", {{"Origin", "null"}}, 403},
        {"POST /mcp", {{"Host", fmt::format("localhost:{0}\r\nHost: localhost:{0}", own)}}, 400},
        {"POST /mcp", {{"Origin", "http://localhost\r\nOrigin: https://evil.example"}}, 400},
        {"POST /mcp", {{"Content-Type", "text/plain"}}, 415},
        {"POST /mcp", {{"Accept", "application/json"}}, 406},
        {"GET /mcp", {{"Accept", "application/json"}}, 406},
        {"POST /mcp", {{"Mcp-Session-Id", ""}}, 400},
        {"POST /mcp", {{"Mcp-Session-Id", "unknown"}}, 404},
        {"POST /mcp", {{"MCP-Protocol-Version", "1999-01-01"}}, 400},
    };
    // Inside this loop status is the expected code and hides the fixture's status().
    for (const auto& [line, headers, status] : cases) {
        EXPECT_THAT(send(line, headers), StartsWith(fmt::format("HTTP/1.1 {}", status)))
            << line << testing::PrintToString(headers);
    }
    // An unfinished object, a batch in a session whose version has none, and 100,000 open
    // brackets. The last would nest a parser that calls itself for each bracket just as deep, so
    // it has to end in a plain refusal.
    for (const std::string& body : {std::string("{"), fmt::format("[{}]", ping), std::string(100'000, '[')}) {
        EXPECT_THAT(send("POST /mcp", {}, body), StartsWith("HTTP/1.1 400"));
    }
    for (const char* version : {"1.1", "1.0"}) {
        RawConnection bare(status().port);
        // There is no Host, token or Connection header, yet the greeting is served, and the server
        // ends the connection itself. The status line says HTTP/1.1 even to a 1.0 client.
        bare.send(fmt::format("GET / HTTP/{}\r\n\r\n", version));
        EXPECT_THAT(bare.read_to_end(),
                    AllOf(StartsWith("HTTP/1.1 200"),
                          EndsWith("\r\n\r\nKorvalune MCP server. Connect your MCP client to /mcp")))
            << version;
    }
}

TEST_F(Endpoint, FollowsTheStoredTokenFromRequestToRequest) {
    // send() still presents "token", which must stop working as soon as another one is stored,
    // without a restart of the server.
    must(app.db().set_mcp_token("rotated"));
    EXPECT_THAT(send("POST /mcp"), EndsWith("Invalid or missing bearer token"));
    must(app.db().set_mcp_token(""));
    EXPECT_THAT(send("POST /mcp", {{"Authorization", ""}}), StartsWith("HTTP/1.1 503"));
}

TEST_F(Endpoint, ASessionLastsUntilItIsDeleted) {
    // An unknown version is not refused but answered with 2025-11-25, whereas a known one is
    // confirmed as asked. The second call replaces the session, and the rest of the test uses that
    // one.
    EXPECT_THAT(initialize("1999-01-01"), HasSubstr(R"("protocolVersion":"2025-11-25")"));
    EXPECT_THAT(initialize(), HasSubstr(R"("protocolVersion":"2025-06-18")"));
    // A notification has no id and so gets no answer, only the 202.
    EXPECT_THAT(send("POST /mcp", {}, R"({"jsonrpc":"2.0","method":"notifications/initialized"})"),
                StartsWith("HTTP/1.1 202"));
    EXPECT_THAT(send("POST /mcp"), HasSubstr("data: {\"id\":\"a\",\"jsonrpc\":\"2.0\",\"result\":{}}\n\n"));
    EXPECT_THAT(send("DELETE /mcp"), StartsWith("HTTP/1.1 202"));
    // The fixture still holds the deleted id, so this asks for a session that is gone.
    EXPECT_THAT(send("POST /mcp"), EndsWith("Not Found: Session not found"));
}

TEST_F(Endpoint, RefusesAKeyGivenTwiceWhereverItStands) {
    initialize();
    // The braces of the JSON are doubled for fmt. Those inside params need no doubling, because it
    // is an argument and not part of the format.
    const auto call = [](std::string_view params) {
        return fmt::format(R"({{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{}}})", params);
    };
    // The refusal takes the form that fits the key's place. A doubled key of the message itself,
    // or of a notification, is a bad request; one beside a tool's name, or in its _meta, is a
    // JSON-RPC error with code -32602; one in a tool's arguments is reported as parameters that
    // could not be read, even when it lies deeper, as frequency does within input.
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
        {call(R"({"name":"get_projects","_meta":{"progressToken":1,"progressToken":2}})"),
         R"("error":{"code":-32602,"message":"duplicate field `progressToken`"})"},
        {R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":1,"requestId":2}})",
         "Bad Request: duplicate field `requestId`"},
    };
    for (const auto& [body, refusal] : cases) {
        EXPECT_THAT(send("POST /mcp", {}, body), HasSubstr(refusal)) << body;
    }
    // The refused create_schedule must not have stored anything.
    EXPECT_TRUE(must(app.db().get_schedules()).empty());
}

TEST_F(Endpoint, EchoesEveryIdAsItCame) {
    initialize();
    // 9007199254740993 is 2^53 + 1, which a double would round to an even neighbour. The next two
    // are the largest unsigned and the smallest signed 64-bit integers. The last has the digits of
    // the first but is a string, and must keep its quotes.
    for (const char* id :
         {"9007199254740993", "18446744073709551615", "-9223372036854775808", R"("9007199254740993")"}) {
        EXPECT_THAT(send("POST /mcp", {}, fmt::format(R"({{"jsonrpc":"2.0","id":{},"method":"ping"}})", id)),
                    HasSubstr(fmt::format(R"(data: {{"id":{},"jsonrpc")", id)));
    }
    // Beyond 64 bits it could not be echoed exactly.
    EXPECT_THAT(send("POST /mcp", {}, R"({"jsonrpc":"2.0","id":18446744073709551616,"method":"ping"})"),
                StartsWith("HTTP/1.1 400"));
}

TEST_F(Endpoint, TakesBatchesOnlyFromClientsOfVersionsThatHaveThem) {
    // Two requests with a notification between them, so two answers are expected, in the order of
    // the requests.
    const std::string batch =
        R"([{"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_projects"}},)"
        R"({"jsonrpc":"2.0","method":"notifications/initialized"},{"jsonrpc":"2.0","id":"b","method":"ping"}])";
    // Nothing in this batch asks for an answer, so it gets the 202 of a single notification.
    const std::string notifications =
        R"([{"jsonrpc":"2.0","method":"notifications/initialized"},)"
        R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":9}}])";
    for (const char* version : {"2024-11-05", "2025-03-26"}) {
        initialize(version);
        const std::string answers = send("POST /mcp", {}, batch);
        EXPECT_THAT(answers, HasSubstr(R"(data: {"id":1,"jsonrpc":"2.0","result":{"content":[{"text":"[]")"))
            << version;
        EXPECT_THAT(answers, HasSubstr("\r\ndata: {\"id\":\"b\",\"jsonrpc\":\"2.0\",\"result\":{}}\n\n"));
        EXPECT_LT(answers.find(R"("id":1)"), answers.find(R"("id":"b")"));
        EXPECT_THAT(send("POST /mcp", {}, notifications), StartsWith("HTTP/1.1 202"));
        EXPECT_THAT(send("POST /mcp", {}, "[]"), StartsWith("HTTP/1.1 400"));
        // The second message lacks its version and method, and that refuses the whole batch, the
        // valid ping included.
        EXPECT_THAT(send("POST /mcp", {}, R"([{"jsonrpc":"2.0","id":1,"method":"ping"},{"id":2}])"),
                    StartsWith("HTTP/1.1 400"));
    }
    // MCP dropped batches with version 2025-06-18, so the batch that was answered above is refused
    // as a whole.
    for (const char* version : {"2025-06-18", "2025-11-25", "2026-07-28"}) {
        initialize(version);
        EXPECT_THAT(send("POST /mcp", {}, batch), EndsWith("expected one JSON-RPC 2.0 message")) << version;
    }
}

TEST_F(Endpoint, TokenlessConnectionsNeverKeepAnAssistantOut) {
    initialize();
    // These connect and send nothing. The vector keeps them open, so any that end are ended by the
    // server.
    std::vector<RawConnection> strangers;
    for (int count = 0; count < 300; ++count) {
        strangers.emplace_back(status().port);
    }
    const Clock::time_point held = Clock::now();
    // Leaves the strangers silent for a while, so that the assistant arrives when they are no
    // longer new.
    std::this_thread::sleep_for(600ms);
    const Clock::time_point asked = Clock::now();
    RawConnection tokenless(status().port);
    // The request does not ask for the connection to be closed, so its end, checked below, is the
    // server's own doing.
    tokenless.send("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}");

    EXPECT_THAT(initialize(), HasSubstr(R"("protocolVersion":"2025-06-18")"));
    const char* call = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_projects"}})";
    EXPECT_THAT(send("POST /mcp", {}, call), HasSubstr(R"("result":{"content":[{"text":"[]")"));
    // Kept out, it would wait until the strangers had had their two seconds. The times are checked in every
    // build but the thread sanitizer's: there the door's 300 hand-shakes alone come near a second, and on a
    // busy machine take several, so a wait is not told apart from them.
    const bool times_tell = !thread_sanitized;
    if (times_tell) {
        EXPECT_LT(Clock::now() - asked, 1s);
    }

    // Refused, and closed at once rather than kept for another try.
    EXPECT_THAT(tokenless.read_to_end(), StartsWith("HTTP/1.1 401"));
    // Reading to the end also shows that the server lets go of every stranger, whether it says
    // nothing or answers 503 first.
    for (RawConnection& stranger : strangers) {
        EXPECT_THAT(stranger.read_to_end(), testing::AnyOf("", StartsWith("HTTP/1.1 503")));
    }
    // Each within two seconds of being taken in, which under a sanitizer is itself slow for the last ones.
    if (times_tell) {
        EXPECT_LT(Clock::now() - held, 4s);
    }
}

TEST_F(Endpoint, AConnectionThatFindsNoRoomIsToldToRetryAndNotCut) {
    // Every place is taken by connections too young to be turned away as silent; then also every place of
    // those being told to retry, by ones that neither send nor close.
    for (const int refused : {0, 32}) {
        SCOPED_TRACE(fmt::format("{} told to retry before", refused));
        // The long time keeps the silent connections from being turned away during the test. The
        // variable holds this server until the end of the round, and status() now gives its port.
        const auto patient = mcp::start(app.state(), 0, {.proof = 60s});
        const uint16_t port = status().port;
        std::vector<RawConnection> waiting;
        // The first round opens 288 connections, which fill the places. The second opens 320, and
        // the 32 more take up the places of those being told to retry.
        for (int count = 0; count < 256 + 32 + refused; ++count) {
            waiting.emplace_back(port);
        }
        RawConnection late(port);
        // The headers announce 1 << 20 bytes, or 1 MiB, but the body is held back until the
        // refusal has come, so the server has to decide without it.
        const std::string body(1 << 20, ' ');
        late.send(
            fmt::format("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer token\r\n"
                        "Content-Length: {}\r\n\r\n",
                        body.size()));
        EXPECT_THAT(late.read_until("\r\n\r\n"), StartsWith("HTTP/1.1 503"));
        // A client that is still sending as the answer comes is not cut off: a client whose write fails may
        // give up on the request without reading the answer.
        late.send(body);
        // The headers were already received above, so the text compared here is expected to be the
        // whole answer and not just what came after them.
        EXPECT_THAT(late.read_to_end(), HasSubstr("Retry-After: 1\r\n"));
        EXPECT_FALSE(late.was_cut());
    }
}

TEST_F(Endpoint, ManyParallelCallsAreAnsweredOrToldToRetryAndLeaveRoomWhenDone) {
    // On a busy machine a caller can take a while to send its request once connected, which among so many
    // gets it turned away as silent. Turning the silent away is checked above; here every caller has time.
    // The grace outlasts the calls' spread, however slowly a loaded machine runs their threads.
    const auto patient = mcp::start(app.state(), 0, {.grace = 10s, .proof = 60s});
    // Comes after the start of the patient server, so that the session is opened where the callers
    // will connect.
    initialize();
    store_endless_scan();
    // Each call asks to wait two seconds for a scan that does not end, so the 300 calls overlap
    // instead of finishing one after another.
    const char* call = R"({"jsonrpc":"2.0","id":1,"method":"tools/call",)"
                       R"("params":{"name":"get_scan","arguments":{"id":"endless","wait_seconds":2}}})";
    // The connections are made in the callers' threads, hence the optional. They live outside the
    // block below so that they stay open after their answers. Both vectors have their full size
    // from the start, so each thread writes only its own elements and needs no lock.
    std::vector<std::optional<RawConnection>> connections(300);
    std::vector<std::string> answers(connections.size());
    {
        // A jthread joins when it is destroyed, so the end of this block waits for every caller
        // before the answers are read.
        std::vector<std::jthread> callers;
        for (size_t index = 0; index < answers.size(); ++index) {
            // The index is copied, because the loop goes on changing it while the threads run.
            callers.emplace_back([&, index] {
                RawConnection& connection = connections[index].emplace(status().port);
                connection.send(keep_alive_request(call));
                // Either the end of an event stream, or a refusal that closes the connection.
                answers[index] = connection.read_until("0\r\n\r\n");
            });
        }
    }
    size_t answered = 0;
    for (const std::string& answer : answers) {
        // A tool's result is JSON text inside a JSON string, so its quotes arrive escaped.
        if (contains(answer, R"("status\":\"running\")")) {
            ++answered;
        } else {
            EXPECT_THAT(answer, StartsWith("HTTP/1.1 503")) << answer.substr(0, 300);
            EXPECT_THAT(answer, HasSubstr("Retry-After: 1\r\n"));
        }
    }
    // Of the 300 calls at most 44 may be told to retry.
    EXPECT_GE(answered, 256);

    // Only those answered while most places were free stay open, idle, so a new client is let in at once.
    const auto kept_open = std::ranges::count_if(
        answers, [](const std::string& answer) { return contains(answer, "\r\nKeep-Alive: timeout="); });
    // The limit is the default one, since the server was started with changes to grace and proof
    // only. The connections are all still held by the vector, so those the server keeps open do
    // take up places as the next request comes.
    EXPECT_LE(kept_open, mcp::HttpLimits().kept_open);
    EXPECT_THAT(send("POST /mcp"), StartsWith("HTTP/1.1 200"));
}

TEST_F(Endpoint, AClientThatHangsUpOrCancelsFreesTheThreadOfAWaitingCallAtOnce) {
    // Accepts requests but never replies, so that geocode_address stays waiting.
    const HttpStandIn geocoder(
        [](const StandInRequest&) { return StandInReply{.delivery = StandInReply::Delivery::Silence}; });
    app.urls.geocoder = geocoder.url();
    // The geocoder's address is set before the restart, and the session is opened after it, so
    // both belong to the app that serves the calls.
    app.restart();
    initialize();
    store_endless_scan();
    const Project project = store_project(app.db());
    const Scan drawn = store_scan(app.db(), project, {{{.name = project.business_name}}});
    const std::string report =
        must(app.db().insert_report_row({project.id, drawn.id, "rival", "Rival", ReportKind::Prospect,
                                         drawn.keyword, drawn.grid_spacing_meters, drawn.completed_at}))
            .id;
    // The page never draws the picture, the geocoder never answers, and nothing else comes to pass.
    const std::pair<std::string, Json> waits[] = {
        {"get_scan", Json::object({{"id", "endless"}, {"wait_seconds", 90}})},
        {"report_get", Json::object({{"id", report}, {"wait_seconds", 90}})},
        {"export_scan_image", Json::object({{"scan_id", drawn.id}})},
        {"geocode_address", Json::object({{"address", "1 Main St, Springfield"}})},
    };
    // Each call has its own progress token, "t1" or "t2", by which it asks for the progress
    // notifications that under_way() may wait for.
    const auto call = [this](const std::string& id, const std::string& tool, const Json& arguments) {
        const Json params = Json::object({{"name", tool},
                                          {"arguments", arguments},
                                          {"_meta", Json::object({{"progressToken", "t" + id}})}});
        return keep_alive_request(
            Json::object({{"jsonrpc", "2.0"}, {"id", id}, {"method", "tools/call"}, {"params", params}})
                .dump());
    };
    // Returns once the call is really waiting, so that the hang-up or the cancellation meets it in
    // the middle. The sign is a new request at the geocoder, a new request to the page for a
    // picture, or for the other tools the first progress notification.
    const auto under_way = [&](RawConnection& connection, const std::string& tool) {
        if (tool == "geocode_address") {
            const size_t asked = geocoder.requests().size();
            EXPECT_TRUE(eventually([&] { return geocoder.requests().size() > asked; }));
        } else if (tool == "export_scan_image") {
            const size_t asked = app.desktop.events.payloads("report-asset-request").size();
            EXPECT_TRUE(eventually(
                [&] { return app.desktop.events.payloads("report-asset-request").size() > asked; }));
        } else {
            connection.read_until("notifications/progress");
        }
    };

    for (const auto& [tool, arguments] : waits) {
        // Taken before the connection is made, so that the thread serving it counts as new.
        const std::set<std::string> threads_before = thread_ids();
        std::vector<std::string> started;
        {
            // Closed by the end of this block, which is the hang-up being tested.
            RawConnection hanging_up(status().port);
            hanging_up.send(call("1", tool, arguments));
            under_way(hanging_up, tool);
            // Earlier connections' threads, and the app's own, may end meanwhile: only new threads count,
            // the call's own and those of the service that it waits for.
            std::ranges::set_difference(thread_ids(), threads_before, std::back_inserter(started));
            // With no new thread found, the check that they have ended would pass without testing
            // anything.
            ASSERT_FALSE(started.empty()) << tool;
        }
        const auto is_running = [&] {
            return std::ranges::any_of(started,
                                       [](const std::string& id) { return thread_ids().contains(id); });
        };
        const Clock::time_point hung_up = Clock::now();
        // Five seconds is far less than the 90 that get_scan and report_get ask to wait, so a
        // thread that ends in time was not just running out its wait.
        while (is_running() && Clock::now() - hung_up < 5s) {
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_FALSE(is_running()) << tool;

        // A cancelled call ends its stream without an answer, and its connection's thread serves on.
        RawConnection cancelled(status().port);
        // The id is the string "2", so the cancellation has to name it with its quotes.
        cancelled.send(call("2", tool, arguments));
        under_way(cancelled, tool);
        // Goes over a connection of its own, while the call's connection is busy with its stream.
        // The session id and the request id tie the two together.
        EXPECT_THAT(
            send("POST /mcp", {},
                 R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":"2"}})"),
            StartsWith("HTTP/1.1 202"));
        // A chunk of length zero ends a chunked HTTP body, so this shows a proper end of the
        // stream and not a broken connection.
        const std::string stream = cancelled.read_until("\r\n0\r\n\r\n");
        EXPECT_THAT(stream, EndsWith("\r\n0\r\n\r\n")) << tool;
        EXPECT_THAT(stream, Not(HasSubstr(R"("id":"2")"))) << tool;
        // The same connection has to answer a new request, which it could not if the cancellation
        // had closed it.
        cancelled.send(keep_alive_request(ping));
        EXPECT_THAT(cancelled.read_until(R"("result":{})"),
                    HasSubstr(R"({"id":"a","jsonrpc":"2.0","result":{}})"))
            << tool;
    }

    // Ids and tokens beyond a double's exact integers are still told apart.
    RawConnection cancelled(status().port);
    // The id is 2^64 - 1 and the progress token 2^53 + 1. A double holds neither exactly.
    cancelled.send(keep_alive_request(
        R"({"jsonrpc":"2.0","id":18446744073709551615,"method":"tools/call","params":{"name":"get_scan",)"
        R"("arguments":{"id":"endless","wait_seconds":90},"_meta":{"progressToken":9007199254740993}}})"));
    EXPECT_THAT(cancelled.read_until("notifications/progress"),
                HasSubstr(R"("progressToken":9007199254740993)"));
    // The first id is one less than the call's, and as doubles both would become 2^64. The second
    // has the same digits but is a string. Only the third names the call, whose stream then ends
    // without a result.
    for (const char* id : {"18446744073709551614", "\"18446744073709551615\"", "18446744073709551615"}) {
        send(
            "POST /mcp", {},
            fmt::format(
                R"({{"jsonrpc":"2.0","method":"notifications/cancelled","params":{{"requestId":{}}}}})", id));
    }
    const std::string stream = cancelled.read_until("\r\n0\r\n\r\n");
    EXPECT_THAT(stream, EndsWith("\r\n0\r\n\r\n"));
    EXPECT_THAT(stream, Not(HasSubstr(R"("result")")));
}

TEST(Sessions, OnlyOneIdleLongEnoughMakesRoomAndNeverOneInUse) {
    // The sessions are given this clock, and wait() sleeps on the same one, so the idle times
    // below are set by the test.
    SkippingClock clock;
    mcp::Sessions sessions(clock);
    const auto open = [&] { return sessions.open("2025-06-18"); };
    const auto wait = [&](std::chrono::seconds duration) { clock.sleep_for(duration, {}); };
    const std::string streaming = must(open());
    // Held until the test ends, so this session is in use throughout and never gives up its place,
    // however old it grows.
    const std::optional<mcp::Sessions::Use> stream = sessions.use(streaming);
    const std::string oldest = must(open());
    wait(30s);
    const std::string called = must(open());
    // Fills the places that are left; the loop ends when open() is refused for want of room.
    while (open()) {
    }
    // The error is the time until a place can be freed. The oldest idle session has been idle for
    // 30 s, so 30 s less than least_idle remain.
    EXPECT_EQ(open().error(), mcp::Sessions::least_idle - 30s);

    // The oldest session has now been idle for exactly least_idle, which is enough, and it is the
    // one that gives way. The session called was opened 30 s later and is not yet due.
    wait(mcp::Sessions::least_idle - 30s);
    EXPECT_TRUE(open());
    EXPECT_FALSE(sessions.is_open(oldest));
    EXPECT_TRUE(sessions.is_open(streaming));
    // A call that is under way counts as a use for as long as it runs.
    std::optional<mcp::Sessions::Use> call = sessions.use(called);
    wait(mcp::Sessions::least_idle);
    // Two places belong to the sessions in use, streaming and called. The others have all been
    // idle for least_idle or longer, so each can be replaced once.
    for (size_t count = 0; count < mcp::Sessions::limit - 2; ++count) {
        EXPECT_TRUE(open());
    }
    // Apart from the two in use, every session was opened at this very moment, so the whole of
    // least_idle is still to pass.
    EXPECT_EQ(open().error(), mcp::Sessions::least_idle);
    EXPECT_TRUE(sessions.is_open(streaming));
    // The end of a call counts as the session's last use. It is idle only from now on, and so does
    // not make room at once although it was opened long ago.
    call.reset();
    EXPECT_EQ(open().error(), mcp::Sessions::least_idle);
    EXPECT_EQ(sessions.use(called)->protocol(), "2025-06-18");
}

TEST_F(Endpoint, ASessionIsInitialisedOnlyByTheRequestThatOpensIt) {
    const std::string again =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})";
    initialize("2025-03-26");
    // Tried alone and as the second message of a batch, which the session's version 2025-03-26
    // allows. In the batch the ping gets no answer either, as the whole body is refused.
    for (const std::string& body : {again, fmt::format("[{},{}]", ping, again)}) {
        EXPECT_THAT(send("POST /mcp", {}, body),
                    AllOf(StartsWith("HTTP/1.1 400"), HasSubstr("\r\nContent-Type: application/json\r\n"),
                          EndsWith(R"({"error":{"code":-32600,"message":"Invalid Request: Server already )"
                                   R"(initialized"},"id":null,"jsonrpc":"2.0"})")))
            << body;
    }
    // The refusal leaves the session as it was, ready for ordinary requests.
    EXPECT_THAT(send("POST /mcp"), HasSubstr(R"({"id":"a","jsonrpc":"2.0","result":{}})"));
}

TEST_F(Endpoint, EachFailureTakesItsOwnForm) {
    // An unknown method is answered with its own name as the message.
    EXPECT_EQ(answer("resources/read", "{}"), R"({"code":-32601,"message":"resources/read"})");
    EXPECT_EQ(answer("tools/call", R"({"name":"get_mcp_analyst_skill","task":{}})"),
              R"({"code":-32602,"message":"Tool does not support task-based invocation"})");
    EXPECT_EQ(answer("prompts/get", R"({"name":"x"})"),
              R"({"code":-32602,"message":"prompt 'x' not found","data":{"available_prompts":)"
              R"(["korvalune-client-report","korvalune-prospect-report"]}})");
    // Prompt arguments are strings, so a number is refused rather than turned into text.
    EXPECT_THAT(answer("prompts/get", R"({"name":"korvalune-client-report","arguments":{"to":5}})"),
                HasSubstr("Failed to parse parameters: invalid type: integer `5`, expected a string"));
    // The texts from call_tool() tell two kinds of failure apart: "error" with a code for a
    // JSON-RPC error, and "refused" for a tool that was found but did not accept the call.
    EXPECT_EQ(error_of(call_tool(app, "nothing")), "error -32602: tool not found");
    EXPECT_EQ(error_of(call_tool(app, "get_mcp_analyst_skill", nullptr)),
              "refused: failed to deserialize parameters: missing field `name`");
    EXPECT_THAT(error_of(call_tool(app, "get_mcp_analyst_skill", json(R"({"name":"x"})"))),
                StartsWith("refused: Unknown analyst skill: 'x'"));
}

TEST_F(Endpoint, PromptsTakeTheirArgumentsAsPlainText) {
    // A project id that reads {period} has to come out unchanged, which shows that arguments are
    // not searched for placeholders after they are filled in. A start without an end runs to
    // today, and a step whose ids are not all given names its parameters without values. The
    // expected texts contain \" and \n as written, because answer() returns dumped JSON.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"client", "{}", "covering the last 30 days (or the period the user names)."},
        {"client", R"({"project_id":"{period}","from":"May"})",
         R"(for project_id: \"{period}\", covering from May to today.)"},
        {"prospect", R"({"scan_id":"s"})", R"(\n2. Get the report: report_create(scan_id, place_id))"},
        {"prospect", R"({"scan_id":"s","place_id":"p"})",
         R"(report_create(scan_id: \"s\", place_id: \"p\"))"},
    };
    for (const auto& [kind, arguments, text] : cases) {
        // The kind completes the prompt's name, so "client" asks for korvalune-client-report.
        const std::string params =
            fmt::format(R"({{"name":"korvalune-{}-report","arguments":{}}})", kind, arguments);
        EXPECT_THAT(answer("prompts/get", params), HasSubstr(text));
    }
}

}  // namespace
}  // namespace korvalune::test
