/*
 * Drives a real browser page against a local HTTP server and checks what the speed collector
 * returns: figures, screenshots or an error text. The server's handler picks its reply by request
 * target, the collector loads the address, and the test judges the outcome. Each browser test gets
 * its own clock, browser and page, but uses that one page for several collections in a row, so a
 * failed load must leave it usable.
 */
#include "reports/collectors/performance.h"

#include <atomic>

#include "base/base64.h"
#include "base/text.h"
#include "browser/browser_manager.h"
#include "net/url.h"
#include "reports/collectors/outcomes.h"
#include "reports/collectors/performance/readings.h"
#include "support/http_stand_in.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;

// At 200,000 bytes a second this many bytes take about one second, which the duration check relies
// on.
constexpr size_t banner_bytes = 200'000;

TEST(SpeedReadings, DropFiguresThatMakeNoSense) {
    // A negative or textual reading and a count of 2^32 stay at their defaults, a negative byte
    // total becomes 0, and the sound 12.5 survives beside them.
    EXPECT_EQ(
        parse_metrics_json(json(
            R"({"lcpMs": -5, "cls": "0", "ttfbMs": 12.5, "transferBytes": -3, "requestCount": 4294967296})")),
        (LocalMeasurement{.ttfb_ms = 12.5, .transfer_bytes = 0}));
    // Too large a byte total stops at the largest 64-bit value instead of wrapping, and 1.9
    // requests are cut down to 1.
    EXPECT_EQ(parse_metrics_json(json(R"({"transferBytes": 1e30, "requestCount": 1.9})")),
              (LocalMeasurement{.transfer_bytes = UINT64_MAX, .request_count = 1}));
    EXPECT_EQ(parse_metrics_json(json("[]")), LocalMeasurement{});
}

class SpeedMeasuring : public testing::Test {
protected:
    // Lets the browser itself decode the picture, so a damaged JPEG fails here; without the wait
    // for decode the natural size could still read 0.
    Json size_of(const std::string& jpeg) {
        return must(page.apply(R"(async (source) => {
            const image = Object.assign(new Image(), { src: source });
            await image.decode();
            return [image.naturalWidth, image.naturalHeight];
        })",
                               data_url("image/jpeg", jpeg)));
    }

    SkippingClock clock;
    BrowserManager browser = must(launch_browser({}, {}));
    // Made from the browser, so it is declared after it and destroyed before it.
    Page page = must(browser.new_page());
};

TEST_F(SpeedMeasuring, MeasuresAThrottledLoadAndPhotographsBothScreens) {
    // Set while one request is handled and polled while another is held back, hence atomic.
    std::atomic<bool> has_painted = false;
    const HttpStandIn site([&](const StandInRequest& request) {
        if (request.target == "/painted") has_painted = true;
        // The script waits for the request to /painted, so the banner grows after the first
        // content is on screen and counts as a layout shift.
        if (request.target == "/banner.js" && eventually([&] { return has_painted.load(); })) {
            // The closing // turns the dots into a script comment: they add weight without
            // breaking the script.
            return StandInReply{.body = "banner.style = 'height: 400px; background: teal'; //" +
                                        std::string(banner_bytes, '.')};
        }
        StandInReply reply =
            StandInReply::html(request.target == "/" ? fixture("fixtures/shifting-page.html") : "");
        // Puts a floor of 300 ms under the time to first byte.
        reply.delay = 300ms;
        return reply;
    });
    const auto [section, images] = must(collect_performance(page, site.url(), "then", clock));

    const auto measurement = std::get<LocalMeasurement>(section.measurement.value());
    EXPECT_GE(measurement.ttfb_ms, 300);
    EXPECT_GE(measurement.lcp_ms, measurement.ttfb_ms);
    EXPECT_GT(measurement.cls, 0.05);
    EXPECT_GT(measurement.transfer_bytes, banner_bytes);
    EXPECT_GE(measurement.request_count, 2);
    EXPECT_EQ(section.website_url, site.url());
    // At 200,000 bytes a second, as the section says; no load on the machine can make that shorter.
    EXPECT_THAT(section.source, testing::HasSubstr("200 kB/s download throttling"));
    // Entries are looked up by absolute address, which location supplies with its closing slash;
    // the page must still show the site after the collection.
    EXPECT_GT(
        must(page.evaluate("performance.getEntriesByName(location + 'banner.js')[0].duration")).as_number(),
        900);
    EXPECT_EQ(size_of(images.mobile), json("[824, 1830]"));
    EXPECT_EQ(size_of(images.desktop)[0], Json(1280));
}

TEST_F(SpeedMeasuring, RefusesWhatIsNotTheSitesOwnPage) {
    // Keeps the first two pages from being refused for lack of content, so the status and the
    // title decide.
    const std::string text = "Enough words to count as a readable page.";
    const std::map<std::string, std::pair<StandInReply, std::string>> cases = {
        {"/forbidden", {{403, text}, "unexpected HTTP status 403"}},
        {"/wall",
         {StandInReply::html("<title>Just a moment...</title>" + text),
          "blocked by the site: the page title reads \"Just a moment...\" (just a moment)"}},
        {"/blank",
         {StandInReply::html("<body><div id=root></div></body>"),
          "blocked by the site: the page rendered no readable content"}},
        {"/challenge",
         {StandInReply::html(R"(<title>One more step</title><img src="/shield.png" width="64" height="64">
            <form id="challenge-form" action="/?__chl_tk=9f2" method="POST"><input type="hidden" name="md"></form>)"),
          "blocked by the site: the page shows a captcha or challenge"}},
        {"/gate",
         {StandInReply::html(
              R"(<img src="/logo.png" width="120" height="40"><p>Please confirm that you are not a
            robot.</p><div class="h-captcha" data-sitekey="10000000-ffff"></div>)"),
          "blocked by the site: the page shows a captcha or challenge"}},
    };
    const HttpStandIn site([&](const StandInRequest& request) {
        // The pictures named in the pages get a 404, so the verdicts cannot depend on their
        // content.
        return cases.contains(request.target) ? cases.at(request.target).first : StandInReply{.status = 404};
    });
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(collect_performance(page, site.url(path), "", clock).error().text(), expected.second);
    }
    // Each page of few words is looked at once more.
    EXPECT_THAT(clock.pauses(), testing::Contains(2s).Times(2));
}

TEST_F(SpeedMeasuring, MeasuresAPageThatSaysLittle) {
    // A parked domain, a logo and a phone number, a frame around another site: what many a small business
    // puts up. Only a page that shows nothing at all is taken for a wall.
    std::map<std::string, std::string> pages = {
        {"/framed", R"(<html><head><title>Café Ana</title></head><frameset rows="100%,*" border="0">
            <frame src="/parked/Welcome" name="main" noresize></frameset></html>)"},
        {"/logo", R"(<body style="margin:0"><header class="site-header"><img src="/logo.png" width="180"
            height="60" alt=""></header><main><a href="tel:+15125550142">512-555-0142</a></main></body>)"},
        {"/drawn", R"(<div class="wp-block-group"><svg width="120" height="40" viewBox="0 0 120 40">
            <rect width="120" height="40" fill="#b91c1c"/></svg><p>Öffnet bald</p></div>)"},
        {"/hero", R"html(<section style="height:400px;background-image:url('/hero.jpg')"></section>
            <form class="contact"><div class="g-recaptcha" data-sitekey="k"></div><button>Send</button></form>)html"},
    };
    // Targets arrive percent-encoded, so the keys must be too. "Welcome" has to stay in the list,
    // because the /framed page loads /parked/Welcome into its frame.
    for (const std::string words :
         {"Coming soon", "Próximamente", "近日公開", "Welcome", "Café Ana · Évora"}) {
        pages.emplace("/parked/" + percent_encode(words),
                      replace_all(fixture("fixtures/websites/parked.html"), "WORDS", words));
    }
    const HttpStandIn site([&](const StandInRequest& request) {
        return pages.contains(request.target) ? StandInReply::html(pages.at(request.target))
                                              : StandInReply{.status = 404};
    });
    // The /hero page carries a captcha widget inside a contact form and must still be measured,
    // unlike the /gate page above, where the widget is all there is to do.
    for (const auto& [path, html] : pages) {
        const auto measured = collect_performance(page, site.url(path), "", clock);
        EXPECT_EQ(error_of(measured), "(no error)") << path;
    }
}

TEST_F(SpeedMeasuring, ATimedOutNavigationCanBeTriedAgainAndABrokenScriptLosesOnlyTheFigures) {
    const HttpStandIn site([](const StandInRequest& request) {
        if (request.target == "/silent") return StandInReply{.delivery = StandInReply::Delivery::Silence};
        // With this function gone, a script that calls it to read the figures throws.
        return StandInReply::html("<script>performance.getEntriesByType = null</script>");
    });
    // The one-second limit is passed in to keep the test short, and the error text repeats it.
    EXPECT_EQ(collect_performance(page, site.url("/silent"), "", clock, 1s).error().text(),
              fmt::format("timed out: navigation to {} did not finish within 1s", site.url("/silent")));
    // Uses the same page that has just timed out.
    const auto [section, images] = must(collect_performance(page, site.url(), "", clock));
    // The measurement is present but holds only defaults: a load that worked is not reported as a
    // failure.
    EXPECT_EQ(section.measurement, SpeedMeasurement(LocalMeasurement{}));
    EXPECT_FALSE(images.mobile.empty() || images.desktop.empty());
}

}  // namespace
}  // namespace korvalune::test
