/*
 * Runs the HTTP server on a local port and talks to it in raw bytes, which lets a test send
 * broken, partial or trickled requests. Each test starts the server with its own limits, opens
 * connections and checks what arrives and whether the connection is then closed. The handler's
 * path decides how a request behaves, and a semaphore lets the test choose when a slow answer
 * ends. Many tests set short time limits, so their sleeps and limits must be changed together.
 */
#include "mcp/http/http_server.h"

#include <semaphore>
#include <thread>

#include "base/text.h"
#include "support/raw_connection.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The text before, between and after the matches makes one piece more than there are matches.
size_t admitted_in(std::string_view answers) {
    return split(answers, "admitted").size() - 1;
}

/// Refuses /other unread. Admits the rest: echoes the body at /echo, answers /slow once released, holds /hold
/// open, and answers anything else at once.
class Http : public testing::Test {
protected:
    void serve(const mcp::HttpLimits& limits = {}) {
        // Port 0 lets the system pick a free port, which has to be noted before the listener is
        // moved into the server.
        mcp::Listener listener = must(mcp::Listener::bind(0));
        port = listener.port;
        server.emplace(
            std::move(listener), limits, [this](mcp::HttpExchange& request) { handle(request); },
            [](const std::string& error) { ADD_FAILURE() << error; });
    }

    RawConnection send(std::string_view bytes) {
        RawConnection connection(port);
        connection.send(bytes);
        return connection;
    }

    void handle(mcp::HttpExchange& request) {
        // Comes before admit(), so this path is answered even when no place is free.
        if (request.path() == "/other") return request.reply({401, "no"});
        if (!request.admit()) return request.reply({503, "full"});
        if (request.path() == "/echo") {
            const auto body = request.read_body();
            return request.reply(body ? mcp::Reply{200, *body} : body.error());
        }
        if (request.path() != "/slow" && request.path() != "/hold") return request.reply({200, "admitted"});
        // The events begin before the wait, so the client has its answer's head, and can be sent
        // keep-alives, while the handler blocks.
        request.begin_events({});
        // The condition is never true, so /hold lasts until the client leaves or the server stops.
        request.path() == "/slow" ? release.acquire() : request.hold_events([] { return false; });
        request.end_events("done");
    }

    // Declared before the server and so destroyed after it, since handlers may still use it while
    // the server stops.
    std::binary_semaphore release{0};
    uint16_t port = 0;
    std::optional<mcp::HttpServer> server;
};

TEST_F(Http, ServesOneRequestAfterAnotherInEitherFraming) {
    serve();
    // Both heads go out at once, so the server must stop reading the first body after exactly five
    // bytes. The second body is held back until the server asks for it with 100 Continue.
    RawConnection connection = send(
        "POST /echo?x HTTP/1.1\r\nContent-Length: 5\r\n\r\nfirst"
        "POST /echo HTTP/1.1\r\nExpect: 100-continue\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
    EXPECT_THAT(connection.read_until("100 Continue"), HasSubstr("\r\n\r\nfirst"));
    connection.send("3\r\nsec\r\n3\r\nond\r\n0\r\n\r\n");
    EXPECT_THAT(connection.read_to_end(), EndsWith("\r\n\r\nsecond"));
}

TEST_F(Http, NeverTakesARefusedBodyForARequest) {
    serve();
    // The refused body is itself a whole request. If the connection were read on after the 401, it
    // would be answered with "smuggled".
    const std::string inner = "POST /echo HTTP/1.1\r\nContent-Length: 8\r\n\r\nsmuggled";
    const std::string answer =
        send(fmt::format("POST /other HTTP/1.1\r\nContent-Length: {}\r\n\r\n{}", inner.size(), inner))
            .read_to_end();
    EXPECT_THAT(answer, StartsWith("HTTP/1.1 401"));
    EXPECT_THAT(answer, Not(HasSubstr("smuggled")));
}

TEST_F(Http, RefusesWhatIsTooLargeOrMalformed) {
    serve({.header_bytes = 1000, .body_bytes = 100});
    const std::string chunked = "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    // 65 in a chunk head is hexadecimal for 101, one byte over the body limit. The overlong chunk
    // extension counts against the header limit, not the body's.
    const std::pair<std::string, const char*> cases[] = {
        {"POST /echo HTTP/1.1\r\nContent-Length: 101\r\n\r\n" + std::string(101, 'x'), "413"},
        {chunked + "65\r\n" + std::string(101, 'x'), "413"},
        {chunked + "1;" + std::string(200'000, 'x'), "431"},
        {"GET /echo HTTP/1.1\r\nCookie: " + std::string(2000, 'x') + "\r\n\r\n", "431"},
        {"POST /echo HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxx", "400"},
        {"\x16\x03\x01 not HTTP\r\n\r\n", "400"},
    };
    for (const auto& [request, status] : cases) {
        EXPECT_THAT(send(request).read_to_end(), StartsWith(std::string("HTTP/1.1 ") + status))
            << request.substr(0, 70);
    }
}

TEST_F(Http, CutsOffStalledRequests) {
    serve({.proof = 50ms, .stall = 50ms});
    // A connection that has sent nothing is closed without an answer.
    EXPECT_EQ(send("").read_to_end(), "");
    for (const char* half : {"POST /echo HTT", "POST /echo HTTP/1.1\r\nContent-Length: 9\r\n\r\nhalf"}) {
        EXPECT_THAT(send(half).read_to_end(), testing::AnyOf(StartsWith("HTTP/1.1 408"), ""));
    }
}

TEST_F(Http, GivesANewConnectionLittleTimeForItsWholeFirstHead) {
    serve({.proof = 300ms});
    RawConnection trickle = send("G");
    const auto start = std::chrono::steady_clock::now();
    // 23 bytes at 20 ms each take at least 460 ms, longer than the 300 ms allowed. No single gap
    // is long, so the limit must cover the whole head and not restart with each byte.
    for (const char byte : std::string_view("ET /echo HTTP/1.1\r\nX: y")) {
        std::this_thread::sleep_for(20ms);
        trickle.send(std::string(1, byte));
    }
    EXPECT_THAT(trickle.read_to_end(), StartsWith("HTTP/1.1 408"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    RawConnection admitted = send("GET /echo HTTP/1.1\r\n\r\n");
    EXPECT_THAT(admitted.read_until("\r\n\r\n"), StartsWith("HTTP/1.1 200"));
    // Longer than the proof time, which no longer applies once a request was admitted.
    std::this_thread::sleep_for(400ms);
    admitted.send("GET /echo HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_THAT(admitted.read_to_end(), StartsWith("HTTP/1.1 200"));
}

TEST_F(Http, TurnsAwayTheOldestSilentConnectionAndClosesAnIdleKnownOneToMakeRoom) {
    serve({.connections = 1, .kept_open = 1, .grace = 0ms, .unproven_connections = 2, .proof = 400ms});
    RawConnection idle = send("GET /echo HTTP/1.1\r\n\r\n");
    const std::string first_answer = idle.read_until("\r\n\r\n");
    EXPECT_THAT(first_answer, StartsWith("HTTP/1.1 200"));
    std::vector<RawConnection> silent;
    silent.push_back(send(""));
    silent.push_back(send(""));
    // Makes these two old enough to be turned away, yet stays below the 400 ms of proof, so that
    // it is the lack of room that ends them.
    std::this_thread::sleep_for(150ms);
    for (int count = 0; count < 3; ++count) {
        silent.push_back(send(""));
    }
    // They are told to come back, and what a client that was only slow sends after that is not served.
    const std::string answer = silent[0].read_until("too many connections");
    EXPECT_THAT(answer, AllOf(StartsWith("HTTP/1.1 503"), HasSubstr("Retry-After: 1\r\n")));
    silent[0].send("GET /echo HTTP/1.1\r\n\r\n");
    EXPECT_EQ(silent[0].read_to_end(), answer);
    EXPECT_THAT(silent[1].read_to_end(), StartsWith("HTTP/1.1 503"));
    // Those left have been silent only for a moment as yet.
    EXPECT_THAT(send("").read_to_end(), StartsWith("HTTP/1.1 503"));
    // The silent connections left are now old enough to give way. The next request then needs the
    // one admitted place, which the idle connection still holds.
    std::this_thread::sleep_for(150ms);

    EXPECT_THAT(send("GET /echo HTTP/1.1\r\nConnection: close\r\n\r\n").read_to_end(),
                StartsWith("HTTP/1.1 200"));
    // A read returns everything received since the connection opened, so equality means that the
    // idle one was closed without another byte.
    EXPECT_EQ(idle.read_to_end(), first_answer);
    EXPECT_THAT(send("GET /other HTTP/1.1\r\n\r\n").read_to_end(), StartsWith("HTTP/1.1 401"));
}

TEST_F(Http, MakesRoomOnlyByClosingTheConnectionIdleForLongestOnceItsGraceIsOver) {
    serve({.connections = 2, .kept_open = 2, .grace = 300ms});
    const std::string request = "GET /any HTTP/1.1\r\n\r\n";
    RawConnection first = send(request);
    const std::string first_answer = first.read_until("admitted");
    EXPECT_THAT(first_answer, HasSubstr("\r\nKeep-Alive: timeout=1\r\n"));
    RawConnection second = send(request);
    second.read_until("admitted");
    // Both have only just answered, and their clients may be about to send on them again.
    EXPECT_THAT(send(request).read_to_end(),
                AllOf(StartsWith("HTTP/1.1 503"), HasSubstr("Connection: close")));
    std::this_thread::sleep_for(300ms);
    // Using the second connection again leaves the first as the one idle for longest.
    second.send(request);
    second.read_until("admittedHTTP/1.1 200");

    EXPECT_THAT(send("GET /any HTTP/1.1\r\nConnection: close\r\n\r\n").read_to_end(),
                StartsWith("HTTP/1.1 200"));
    EXPECT_EQ(first.read_to_end(), first_answer);
    second.send("GET /any HTTP/1.1\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(admitted_in(second.read_to_end()), 3);
}

TEST_F(Http, ClosesWhatItAnswersWhileMostPlacesAreTaken) {
    serve({.connections = 3, .kept_open = 1});
    RawConnection held = send("GET /hold HTTP/1.1\r\n\r\n");
    EXPECT_THAT(held.read_until("retry: 3000"), HasSubstr("\r\nKeep-Alive: timeout="));
    // Whether in one piece or as an event stream.
    release.release();
    for (const char* path : {"/any", "/slow"}) {
        EXPECT_THAT(send(fmt::format("GET {} HTTP/1.1\r\n\r\n", path)).read_to_end(),
                    AllOf(StartsWith("HTTP/1.1 200"), HasSubstr("\r\nConnection: close\r\n")))
            << path;
    }
}

TEST_F(Http, KeepsASlowAnswerAliveAndServesOthersMeanwhile) {
    serve({.keep_alive = 10ms});
    RawConnection slow = send("GET /slow HTTP/1.1\r\n\r\n");
    // A line with only a colon is a comment in an event stream. Seeing it proves that a keep-alive
    // was sent while the handler still waited.
    EXPECT_THAT(slow.read_until(":\n\n"), HasSubstr("text/event-stream"));
    EXPECT_THAT(send("GET /echo HTTP/1.0\r\n\r\n").read_to_end(), StartsWith("HTTP/1.1 200"));
    release.release();
    // The event ends with its own blank line, then come the end of its chunk and the empty chunk
    // that closes the body.
    EXPECT_THAT(slow.read_until("0\r\n\r\n"), EndsWith("data: done\n\n\r\n0\r\n\r\n"));
}

TEST_F(Http, LimitsConnectionsAndStopsWithStreamsOpen) {
    serve({.connections = 1});
    std::optional<RawConnection> held = send("GET /hold HTTP/1.1\r\n\r\n");
    held->read_until("retry: 3000");
    EXPECT_THAT(send("GET /echo HTTP/1.1\r\n\r\n").read_to_end(), StartsWith("HTTP/1.1 503"));

    held.reset();
    // The server may take a moment to notice that the client has left, so the request is repeated
    // until it gets the place.
    EXPECT_TRUE(eventually([&] {
        held = send("GET /hold HTTP/1.1\r\n\r\n");
        return contains(held->read_until("retry: 3000"), "200 OK");
    }));
    // Must return although the handler's own condition would hold the stream open for ever, and
    // the stream is cut without its final event.
    server.reset();
    EXPECT_THAT(held->read_to_end(), Not(HasSubstr("done")));
}

}  // namespace
}  // namespace korvalune::test
