/*
 * Runs the website audit and the plain-request speed probe against local DNS, HTTP and HTTPS
 * servers, then checks the sections and the findings and scores made from them. A test starts its
 * servers first, since the collectors look up names and fetch pages as soon as they are called.
 * The servers stop when they go out of scope, so the results are gathered while they live. Facts
 * that could not be learned are expected as empty optionals, apart from a plain false.
 */
#include "reports/collectors/website.h"

#include "base/product.h"
#include "base/text.h"
#include "reports/collectors/dns.h"
#include "reports/collectors/https_site.h"
#include "reports/collectors/outcomes.h"
#include "reports/collectors/speed_fallback.h"
#include "reports/model/scoring.h"
#include "support/dns_server.h"
#include "support/http_stand_in.h"
#include "support/own_network.h"
#include "support/paths.h"

namespace korvalune::test {
namespace {

using testing::ElementsAre;
using Reply = StandInReply;

// Handed to the collectors in place of the real time, so texts that contain it can be compared
// exactly.
const std::string now = "2026-03-01T10:00:00+00:00";
// The phone and address that a page is compared with to decide whether its contact details agree.
const GoogleProfileSection profile{.phone = "(512) 555-0142", .address = "12 Hay St, Austin, TX"};

/// What a report job does with a website, less the browser.
ReportSections collect(const std::string& host, const std::string& url) {
    const WebsiteAudit audit = must(collect_website(url, now, profile));
    const MailRecords mail = must(collect_dns_with(*must(system_txt_lookup()), host, now));
    // The map, profile and speed sections keep their defaults, so their categories come out
    // without a score.
    ReportSections sections{.content_seo = audit.content_seo,
                            .conversion_tracking = audit.conversion_tracking,
                            .trust_security = audit.trust_security,
                            .ai_readiness = audit.ai_readiness};
    // The mail records come from DNS and not from the page, yet they are judged as part of the
    // trust section, so they are merged in before the findings are made.
    sections.trust_security.spf = mail.spf;
    sections.trust_security.dmarc = mail.dmarc;
    return sections;
}

std::vector<std::string> ids_with(FindingStatus status, const ReportSections& sections) {
    std::vector<std::string> ids;
    for (const Finding& finding : findings_for(sections)) {
        if (finding.status == status) ids.push_back(finding.id);
    }
    return ids;
}

TEST(Website, AGoodSitePassesEveryCheck) {
    // The www name has an address of its own, so a separate server can answer for it with the
    // redirect.
    const DnsServer dns({"host-record=good.test,203.0.113.10", "host-record=www.good.test,203.0.113.11",
                         "txt-record=good.test,\"v=spf1 -all\"",
                         "txt-record=_dmarc.good.test,\"v=DMARC1; p=none\""});
    // An HTTP/1.0 reply without a length ends when the connection closes, so none has to be worked
    // out for the bodies.
    const std::string ok = "HTTP/1.0 200 OK\r\n\r\n";
    // The filler alone brings 600 words, the least that passes the check for thin content; the
    // other 9 of the 609 come from the rest of the page.
    const std::string page =
        replace_all(fixture("reports/collectors/fixtures/good.html"), "FILLER", repeated("pipes ", 600));
    const HttpsSite site(
        "good.test",
        {{public_address,
          {{"home", ok + page},
           {"robots.txt", ok + "User-agent: *\nDisallow: /admin"},
           {"llms.txt", ok + "# Us"}}},
         {"203.0.113.11", {{"home", "HTTP/1.0 301 Moved\r\nLocation: https://good.test/\r\n\r\n"}}}});
    // The audit starts at port 80 and has to follow this redirect to HTTPS; the address it ends at
    // is the one the section reports.
    const HttpStandIn plain([](auto&) { return Reply::redirect("https://good.test/home"); }, public_address,
                            80);

    const ReportSections sections = collect("good.test", "http://good.test");

    // Comparing the whole section as JSON also catches a field that changes unexpectedly.
    EXPECT_EQ(Json(sections.content_seo), json(R"({
        "title": "Perth Plumbing & Gas", "meta_description": "Plumbers in Perth, day and night.",
        "h1_count": 1, "h1_text": "Plumbers in Perth", "has_localbusiness_schema": true, "has_canonical": true,
        "has_og_title": true, "has_og_image": true, "viewport_ok": true, "nap_consistent": true,
        "phone_on_page": true, "address_on_page": true, "word_count": 609, "website_url": "https://good.test/home", "collected_at": "2026-03-01T10:00:00+00:00",
        "source": "fetched 2026-03-01T10:00:00+00:00 from https://good.test/home"})"));
    // Taken from the root of the host, although the audited page is /home.
    EXPECT_EQ(sections.ai_readiness.robots_url, "https://good.test/robots.txt");
    // The four collected sections have 8, 4, 4 and 3 checks, 19 together. The score can reach 100
    // because categories that were not collected are left out of it.
    EXPECT_EQ(ids_with(FindingStatus::Pass, sections).size(), 19u);
    EXPECT_EQ(compute_score(sections).overall, 100u);
}

TEST(Website, ASecureSiteThatPullsInPlainFilesIsNotSaidToLackHttps) {
    const DnsServer dns({"host-record=tiles.test,www.tiles.test,203.0.113.10"});
    const std::string page = R"(<!doctype html><title>Tiles</title><div class="hero">
        <img src="http://cdn.tiles.test/uploads/2019/hero.jpg" alt="Showroom"></div>)";
    const HttpsSite site("tiles.test", {{public_address, {{"home", "HTTP/1.0 200 OK\r\n\r\n" + page}}}});

    const ReportSections sections = {
        .trust_security = must(collect_website("https://tiles.test/home", now, profile)).trust_security};
    // Two facts that look at odds: the address is HTTPS, but the picture fetched over plain HTTP
    // makes the verdict false, and the second flag is what lets the finding explain why.
    EXPECT_EQ(sections.trust_security.https, false);
    EXPECT_EQ(sections.trust_security.mixed_content, true);
    const std::vector<Finding> findings = findings_for(sections);
    EXPECT_EQ(std::ranges::find(findings, "trust_no_https", &Finding::id)->observation,
              "The site loads over HTTPS, but the page pulls in files over plain HTTP.");
}

TEST(Website, ABadSiteFailsEveryCheck) {
    // The TXT record is there but is no SPF policy, and there is no _dmarc name, so both mail
    // checks fail instead of staying unknown.
    const DnsServer dns({"host-record=bad.test,www.bad.test,203.0.113.10", "txt-record=bad.test,verified"});
    // An llms.txt of nothing but white space has to count as not published.
    const std::map<std::string, std::string> files{{"/", fixture("reports/collectors/fixtures/bad.html")},
                                                   {"/robots.txt", "User-agent: GPTBot\nDisallow: /"},
                                                   {"/llms.txt", " \n"}};
    const HttpStandIn site(
        [&](auto& request) {
            const std::string& file = files.at(request.path());
            return request.path() == "/" ? Reply::html(file) : Reply{.body = file};
        },
        public_address, 80);

    const ReportSections sections = collect("bad.test", "http://bad.test/");

    EXPECT_EQ(sections.content_seo.word_count, 3u);
    EXPECT_EQ(ids_with(FindingStatus::Fail, sections).size(), 19u);
    std::vector<std::optional<uint32_t>> scores;
    std::ranges::transform(compute_score(sections).categories, std::back_inserter(scores),
                           &CategoryScore::score);
    // The first three categories were not collected. Failing each check of a category lowers its
    // score but does not bring it to 0.
    EXPECT_THAT(scores, ElementsAre(std::nullopt, std::nullopt, std::nullopt, 68, 82, 82, 95));
    // The plain mean of 68, 82, 82 and 95 is 81.75, so 80 also shows that the categories carry
    // different weights.
    EXPECT_EQ(compute_score(sections).overall, 80u);
    // Many sites turn away a request that does not say what sent it.
    for (const auto& request : site.requests()) {
        EXPECT_EQ(request.header("User-Agent"), "Korvalune/" + std::string(product_version))
            << request.target;
    }
}

TEST(Website, AMissingRobotsFileAllowsCrawlersAndABrokenOneSaysNothing) {
    // Gives the same reply for each path but the page itself, so robots.txt and llms.txt share one
    // outcome.
    const auto audit_with = [](Reply file) {
        const HttpStandIn site(
            [&](auto& request) { return request.path() == "/" ? Reply::html("Hello") : file; },
            public_address);
        return must(collect_website(site.url(), now, profile)).ai_readiness;
    };
    // A 404 is an answer: there is no file, and so no rule against crawlers.
    const AiReadinessSection missing = audit_with({.status = 404});
    EXPECT_EQ(missing.ai_crawlers_allowed, true);
    EXPECT_EQ(missing.robots_txt_found, false);
    // A body that never ends must neither hang the audit nor count as a robots file, so both
    // robots facts stay unknown.
    const AiReadinessSection endless =
        audit_with({.body = repeated("#", 4096), .delivery = Reply::Delivery::Endless});
    EXPECT_EQ(endless.ai_crawlers_allowed, std::nullopt);
    EXPECT_EQ(endless.robots_txt_found, std::nullopt);
    EXPECT_EQ(endless.llms_txt, false);
    // A site that turns the request away may have the file all the same.
    const AiReadinessSection refused = audit_with({.status = 403});
    EXPECT_EQ(std::pair(refused.ai_crawlers_allowed, refused.robots_txt_found),
              std::pair(std::optional<bool>(), std::optional<bool>()));
}

TEST(Website, ASitesOwnPageForEveryAddressIsNoRobotsOrLlmsFile) {
    // Blank lines come before a doctype in capitals, so a page has to be recognised past white
    // space and in either case.
    const std::string theme_page =
        "\n\n  <!DOCTYPE html>\n<html lang=\"de\"><head><title>Seite nicht gefunden</title>"
        "</head><body class=\"error404\"><h1>Hoppla!</h1></body></html>";
    // The first three are pages with robots-like words or a misleading or absent type; read as
    // rules, the "Disallow: /" in the third would shut crawlers out. The last one is a real file
    // that closes only /private/ to GPTBot, which still counts as allowed.
    const std::tuple<std::string, Reply, bool> cases[] = {
        {"a catch-all page", Reply::html("<div id=\"app\">Sorry, this page is not here. User-agent: *</div>"),
         false},
        {"a page served as text", {.body = theme_page, .headers = {{"Content-Type", "text/plain"}}}, false},
        {"a page with no type", {.body = "<html><body>Disallow: /</body></html>"}, false},
        {"the files themselves",
         {.body = "# Cafe Nord\n\nUser-agent: GPTBot\nDisallow: /private/",
          .headers = {{"Content-Type", "text/plain; charset=utf-8"}}},
         true},
    };
    for (const auto& [name, file, found] : cases) {
        const HttpStandIn site(
            [&](auto& request) { return request.path() == "/" ? Reply::html("Hello") : file; },
            public_address);
        const ReportSections sections = {.ai_readiness =
                                             must(collect_website(site.url(), now, profile)).ai_readiness};
        EXPECT_EQ(sections.ai_readiness.robots_txt_found, found) << name;
        EXPECT_EQ(sections.ai_readiness.ai_crawlers_allowed, true) << name;
        EXPECT_EQ(sections.ai_readiness.llms_txt, found) << name;
        const std::vector<Finding> findings = findings_for(sections);
        const auto observation = [&](std::string_view id) {
            return std::ranges::find(findings, id, &Finding::id)->observation;
        };
        EXPECT_EQ(observation("ai_robots_blocks_crawlers"),
                  found ? "AI crawlers are allowed by robots.txt."
                        : "No robots.txt, so AI crawlers are allowed by default.")
            << name;
        EXPECT_EQ(observation("ai_no_llms_txt"), found ? "llms.txt is published." : "No llms.txt file found.")
            << name;
    }
}

TEST(Website, JudgesTheWwwSibling) {
    const DnsServer dns({"host-record=shop.test,www.shop.test,lone.test,inner.test,203.0.113.10",
                         "host-record=www.inner.test,10.0.0.1"});
    // Host to audit, reply of its sibling, and verdict. A redirect counts in either direction,
    // from www or to it, but one that leads to the HTTPS address while the HTTP one is audited
    // does not. A redirect without a target, a dropped connection and a private address leave the
    // verdict open, whereas a sibling without a DNS record is a plain false.
    const std::tuple<std::string, Reply, std::optional<bool>> cases[] = {
        {"shop.test", Reply::redirect("http://shop.test/welcome", 301), true},
        {"www.shop.test", Reply::redirect("http://www.shop.test/"), true},
        {"shop.test", Reply::redirect("https://shop.test/"), false},
        {"shop.test", {.status = 301}, std::nullopt},
        {"shop.test", {.delivery = Reply::Delivery::HangUp}, std::nullopt},
        {"lone.test", {}, false},
        {"inner.test", {}, std::nullopt},
    };
    for (const auto& [host, sibling, expected] : cases) {
        // One server plays both hosts and tells them apart by the Host header.
        const HttpStandIn site(
            [&](auto& request) { return request.header("Host") == host ? Reply::html("Hello") : sibling; },
            public_address, 80);
        // The reply's headers go into the message because several cases share the same host.
        EXPECT_EQ(must(collect_website("http://" + host, now, profile)).trust_security.www_redirects,
                  expected)
            << host << " " << testing::PrintToString(sibling.headers);
    }
}

TEST(Website, AStopGivesNoHalfFilledSections) {
    // Declared before the server, so it outlives the handler that uses it.
    std::stop_source stop;
    const HttpStandIn site(
        [&](auto& request) {
            if (request.path() == "/") return Reply::html("Hello");
            // Stops the audit after the page has arrived but while another file is awaited; the
            // silence that follows means only the stop can end the wait.
            stop.request_stop();
            return Reply{.delivery = Reply::Delivery::Silence};
        },
        public_address);
    EXPECT_EQ(error_of(collect_website(site.url(), now, profile, stop.get_token())),
              "fetch failed: the audit was stopped");
}

TEST(Website, NoSpellingOfThisMachinesAddressIsAuditedOrTimedAsTheSite) {
    add_own_network();
    const DnsServer dns({own_address_name_record, "host-record=shop.test,203.0.113.10"});
    // A service of this machine that listens on all interfaces.
    const HttpStandIn everywhere([](auto&) { return Reply::html("<title>Printer</title><p>Settings</p>"); },
                                 "0.0.0.0");
    const auto own_url = [&](const std::string& host) {
        return fmt::format("http://{}:{}/", host, everywhere.port());
    };
    // The path is an index: /3 redirects to the fourth spelling in the list.
    const HttpStandIn site(
        [&](auto& request) {
            return Reply::redirect(own_url(own_address_hosts.at(std::stoul(request.path().substr(1)))));
        },
        public_address, 80);

    for (size_t index = 0; index < own_address_hosts.size(); ++index) {
        // Each spelling is tried as the given address and as the target of a redirect, because a
        // check of the first address alone would miss the second.
        for (const std::string& url :
             {own_url(own_address_hosts[index]), fmt::format("http://shop.test/{}", index)}) {
            const Collected<WebsiteAudit> audit = collect_website(url, now, profile);
            // Ends the test here on success, since the lines below read the error.
            ASSERT_FALSE(audit) << url;
            EXPECT_EQ(audit.error().kind, CollectorError::Kind::TargetBlocked) << url;
            EXPECT_THAT(audit.error().text(), testing::HasSubstr("this machine's own address")) << url;
            const Collected<WebsiteSpeedSection> speed = http_speed_probe(url, now);
            EXPECT_EQ(speed ? "" : speed.error().text(), audit.error().text()) << url;
        }
    }
    // The refusal has to come before connecting, not after looking at the reply.
    EXPECT_EQ(everywhere.connections(), 0u);
    // The audit and the probe each ask the redirecting site once per spelling.
    EXPECT_EQ(site.requests().size(), 2 * own_address_hosts.size()) << "each redirect was followed";
}

TEST(SpeedProbe, AddsUpTheHopsAndMeasuresTheDocumentAsSent) {
    // The tags differ in case, and the last byte is not valid UTF-8: replacing it while decoding
    // would change the size.
    const std::string page = "<LINK rel=a><link rel=b><script SRC=a></script><img src=b>\xFF";
    const HttpStandIn site(
        [&](auto& request) {
            Reply reply = request.path() == "/" ? Reply::redirect("/home") : Reply::html(page);
            reply.delay = std::chrono::milliseconds(100);
            return reply;
        },
        public_address);

    const WebsiteSpeedSection speed = must(http_speed_probe(site.url(), now));

    const auto& measured = std::get<LocalMeasurement>(speed.measurement.value());
    // Two replies, the redirect and the page, are each held for 100 ms, and both waits count.
    EXPECT_GE(measured.ttfb_ms, 200);
    EXPECT_EQ(measured.transfer_bytes, page.size());
    // Matches the four tags: two links, a script and an image.
    EXPECT_EQ(measured.request_count, 4u);
    // The address that was asked for, not /home where the redirect led; the audit reports the
    // final one.
    EXPECT_EQ(speed.website_url, site.url());
    EXPECT_TRUE(speed.is_fallback());
}

TEST(SpeedProbe, DoesNotMeasureAChallengePage) {
    // The title has spaces around it and a one-character ellipsis; it is quoted trimmed and
    // matched without regard to case.
    const HttpStandIn site([](auto&) { return Reply::html("<title> Just a Moment… </title>"); },
                           public_address);
    EXPECT_EQ(error_of(http_speed_probe(site.url(), now)),
              "blocked by the site: the page title reads \"Just a Moment…\" (just a moment)");
}

}  // namespace
}  // namespace korvalune::test
