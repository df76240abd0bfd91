#include "reports/collectors/website/fetch.h"

#include "reports/collectors/outcomes.h"
#include "support/dns_server.h"
#include "support/http_stand_in.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;
using testing::StartsWith;
using Reply = StandInReply;
using enum Reply::Delivery;

Collected<FetchedPage> fetch(const std::string& url) {
    return fetch_following_redirects_bounded(url, {});
}

Collected<FetchedPage> fetch_reply(const Reply& reply, const FetchLimits& limits = {}) {
    const HttpStandIn site([&](auto&) { return reply; }, public_address);
    return fetch_following_redirects_bounded(site.url(), limits);
}

TEST(Fetch, NeverReachesAPrivateAddressDirectlyOrByRedirect) {
    const DnsServer dns({"host-record=inner.test,127.0.0.1", "host-record=mixed.test,203.0.113.10,::1"});
    const HttpStandIn inner([](auto&) { return Reply::html("secret"); }, "127.0.0.1", 80);
    for (const std::string host : {"127.0.0.1", "2130706433", "0x7f.1", "0177.0.0.1", "127.1", "0", "[::1]",
                                   "[::ffff:7f00:1]", "%31%32%37.0.0.1", "①②⑦.0.0.1", "LOCALHOST",
                                   "printer.local", "inner.test", "mixed.test", "user@203.0.113.10"}) {
        // A login in the address is refused for what it is, wherever it leads.
        const std::string refusal =
            host.starts_with("user@") ? "invalid input: userinfo in URL is not allowed" : "target blocked: ";
        EXPECT_THAT(error_of(fetch("http://" + host)), StartsWith(refusal)) << host;
        EXPECT_THAT(error_of(fetch_reply(Reply::redirect("//" + host))),
                    StartsWith(host.starts_with("①") ? "fetch failed: redirect without Location" : refusal))
            << host;
    }
    EXPECT_THAT(inner.requests(), testing::IsEmpty());
}

TEST(Fetch, LooksANameUpOnceForEachHopAndNoticesWhenItTurnsPrivate) {
    const DnsServer dns({"host-record=fickle.test,203.0.113.10"});
    std::optional<MountedFile> new_answer;
    const HttpStandIn site(
        [&](auto&) {
            new_answer.emplace("/etc/hosts", "127.0.0.1 fickle.test\n");
            return Reply::redirect("/next");
        },
        public_address, 80);

    EXPECT_EQ(error_of(fetch("http://fickle.test")),
              "target blocked: fickle.test resolves to private/reserved address 127.0.0.1");
    // A second question, by the HTTP client, could have been answered with any address.
    EXPECT_EQ(dns.questions("A", "fickle.test"), 1u);
}

TEST(Fetch, FollowsThreeRedirectsAndNoMore) {
    const HttpStandIn site(
        [](auto& request) {
            const int left = std::stoi(request.path().substr(1));
            return left == 0 ? Reply::html("caf\xE9!") : Reply::redirect(std::to_string(left - 1), 308);
        },
        public_address);

    const FetchedPage page = must(fetch(site.url("/3")));
    EXPECT_EQ(page.url.text(), site.url("/0"));
    EXPECT_EQ(page.text, "caf\uFFFD!");
    EXPECT_EQ(error_of(fetch(site.url("/4"))), "too many redirects (max 3)");
}

TEST(Fetch, SaysWhyAnAnswerIsNoPage) {
    const std::pair<Reply, std::string> cases[] = {
        {{.status = 304}, "unexpected HTTP status 304"},
        {{.status = 403, .body = "no", .delivery = Endless}, "unexpected HTTP status 403"},
        {{.status = 302}, "fetch failed: redirect without Location header from http://203.0.113.10:"},
        {Reply::redirect("http://["), "fetch failed: invalid Location \"http://[\": "},
        {Reply::redirect("http://admin:hunter2@router:99999/"),
         "fetch failed: invalid Location \"http://admin@router:99999/\": "},
        {Reply::redirect("file:///etc/passwd"), "invalid input: scheme must be http or https, got \"file\""},
        {{.body = std::string(home_page_cap, 'a')}, "(no error)"},
        {{.body = std::string(home_page_cap + 1, 'a')}, "response body exceeded 2097152 bytes"},
        {{.body = std::string(4096, 'a'), .delivery = Endless}, "response body exceeded 2097152 bytes"},
        {{.delivery = HangUp}, "fetch failed: "},
    };
    for (const auto& [reply, error] : cases) {
        EXPECT_THAT(error_of(fetch_reply(reply)), StartsWith(error));
    }
    EXPECT_EQ(fetch_reply({.status = 429}).error().status(), 429);
}

TEST(Fetch, EndsWithItsBudget) {
    // A site that takes the connection and never answers times out as one that trickles does.
    const Reply stalling{.body = "<p>", .delivery = StallInBody};
    const std::tuple<Reply, FetchLimits, std::string> cases[] = {
        {{.delivery = Silence}, {.budget = 200ms}, "timed out: "},
        {stalling, {.budget = 200ms}, "timed out: "},
        {{.delivery = Silence}, {.budget = 200ms, .is_probe = true}, "timed out: "},
        {stalling,
         {.budget = 3s, .is_probe = true},
         "timed out: body read exceeded the remaining probe budget"},
    };
    for (const auto& [reply, limits, error] : cases) {
        const Collected<FetchedPage> fetched = fetch_reply(reply, limits);
        EXPECT_THAT(error_of(fetched), StartsWith(error));
        EXPECT_EQ(fetched.error().kind, CollectorError::Kind::TimedOut) << error_of(fetched);
    }
    EXPECT_EQ(error_of(fetch_reply({}, {.budget = 0ms})), "fetch failed: fetch budget exhausted");
}

}  // namespace
}  // namespace korvalune::test
