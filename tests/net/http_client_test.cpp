#include "net/http_client.h"

#include <latch>

#include "support/http_stand_in.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using Delivery = StandInReply::Delivery;
using Kind = HttpError::Kind;

HttpResult fetch(const StandInReply& reply, HttpRequest request = {}) {
    const HttpStandIn server([&](const auto&) { return reply; });
    request.url = server.url();
    return HttpClient().send(request);
}

TEST(HttpClient, PostsJsonWithCredentialsAndLeavesRedirectsToTheCaller) {
    const HttpStandIn server([](const auto&) { return StandInReply::redirect("/next", 307); });
    const HttpResponse response = must(HttpClient().send(
        {.url = server.url("/a?b"), .json_body = "[1]", .basic_auth = BasicAuth{"me", "p:w"}}));

    EXPECT_TRUE(response.is_redirect());
    EXPECT_EQ(response.location(), "/next");
    ASSERT_EQ(server.requests().size(), 1);
    const StandInRequest request = server.requests()[0];
    EXPECT_EQ(request.method + request.target + request.body, "POST/a?b[1]");
    EXPECT_EQ(request.header("Authorization"), "Basic bWU6cDp3");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
}

TEST(HttpClient, BoundsTheBody) {
    EXPECT_EQ(must(fetch({.body = "12345"}, {.max_body_bytes = 5})).body, "12345");
    EXPECT_EQ(fetch({.body = "123456"}, {.max_body_bytes = 5}).error().kind, Kind::BodyTooLarge);
    const StandInReply endless{.status = 404, .body = "more", .delivery = Delivery::Endless};
    EXPECT_EQ(fetch(endless, {.max_body_bytes = 5000}).error().kind, Kind::BodyTooLarge);
    EXPECT_EQ(must(fetch(endless, {.read_body = ReadBody::OnSuccess})).status, 404);
    EXPECT_EQ(must(fetch({.delivery = Delivery::StallInBody}, {.read_body = ReadBody::Never})).status, 200);
}

TEST(HttpClient, TellsFailuresApart) {
    const HttpError silent = fetch({.delivery = Delivery::Silence}, {.timeout = 50ms}).error();
    EXPECT_EQ(silent.kind, Kind::TimedOut);
    EXPECT_EQ(silent.status, std::nullopt);
    EXPECT_EQ(fetch({.body = "1", .headers = {{"Content-Length", "x"}}}).error().kind, Kind::Other);
    EXPECT_EQ(fetch({.delivery = Delivery::HangUp}).error().kind, Kind::Other);
    EXPECT_EQ(HttpClient().send({.url = "http://127.0.0.1:1"}).error().kind, Kind::Connect);
    EXPECT_FALSE(HttpClient().send({.url = "file:///etc/hosts"}));
    EXPECT_FALSE(HttpClient().send({.url = "nonsense"}));
}

TEST(HttpClient, ConnectsToThePinnedAddressWithoutALookup) {
    const HttpStandIn server([](const auto&) { return StandInReply{}; }, public_address);
    for (const char* host : {"Pinned.example", "pinned.example.", "bücher.example", "localhost"}) {
        EXPECT_TRUE(HttpClient().send({.url = fmt::format("http://{}:{}/", host, server.port()),
                                       .pinned_addresses = {*IpAddress::parse(public_address)}}))
            << host;
    }
}

TEST(HttpClient, RunsManyRequestsAtOnce) {
    constexpr int count = 100;
    std::latch all_arrived(count);
    const HttpStandIn server([&](const StandInRequest& request) {
        all_arrived.arrive_and_wait();
        return StandInReply{.body = request.target};
    });
    HttpClient client;
    int matched = 0;
    for (int index = 0; index < count; ++index) {
        const std::string target = fmt::format("/{}", index);
        client.start({.url = server.url(target)},
                     [&, target](HttpResult answer) { matched += must(answer).body == target; });
    }
    while (client.deliver_next()) {
    }
    EXPECT_EQ(matched, count);
}

TEST(HttpClient, AStopEndsTheWait) {
    std::stop_source source;
    const HttpStandIn server([&](const auto&) {
        source.request_stop();
        return StandInReply{.delivery = Delivery::Silence};
    });
    EXPECT_EQ(HttpClient().send({.url = server.url(), .timeout = 1h}, source.get_token()).error().kind,
              Kind::Stopped);
}

}  // namespace
}  // namespace korvalune::test
