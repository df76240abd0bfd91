#include "reports/collectors/gbp.h"

#include "browser/browser_manager.h"
#include "reports/collectors/gbp/extraction.h"
#include "reports/collectors/gbp/markup_text.h"
#include "support/http_stand_in.h"
#include "support/paths.h"
#include "support/results.h"
#include "support/skipping_clock.h"

namespace korvalune::test {
namespace {

using namespace std::chrono_literals;

const std::string heading = R"(<h1 class="DUwDvf">Joe&#39;s <span>Pizza</span></h1>)";

TEST(ProfileExtraction, DecodesOneLevelAfterRemovingTags) {
    EXPECT_EQ(clean_text(" a<b>b</b>c\n&lt;b&gt;&nbsp;&amp;quot; &#38;lt; &#x1F600;"), "abc <b> &quot; < 😀");
    EXPECT_EQ(decode_entities("[&#xD800;&#99999999999;&#X41;&amp;nbsp;]"), "[&#X41;&nbsp;]");
}

TEST(ProfileExtraction, LeavesWhatALimitedViewLacksUncollected) {
    EXPECT_EQ(Json(extract_section(heading + R"(<button jsaction="pane.x1.category"> </button>)")),
              Json(GoogleProfileSection{.claimed = true}));
    EXPECT_EQ(extract_section(R"(<h1 class="DUwDvf"> <span></span></h1>)"), std::nullopt);
}

TEST(ProfileExtraction, ReadsOtherFormsAndSamplesThreeReviews) {
    const GoogleProfileSection section = extract_section(heading + R"(
        <i class="ceNzKf" aria-label="4,6 stars"></i><i aria-label="1.234 reviews"></i>
        <a href="tel:+61&#56;"></a><a>Own this business?</a>
        <div class="jftiEf"></div><div class="jftiEf" aria-label="B"><p class="CDe7pd"></div>
        <div class="jftiEf" aria-label="C"></div><div class="jftiEf" aria-label="D"><p class="CDe7pd"></div>)")
                                             .value();
    EXPECT_EQ(Json(section),
              Json(GoogleProfileSection{
                  .claimed = false,
                  .rating = 4.6,
                  .review_count = 1234,
                  .phone = "+618",
                  .review_sample = {{}, {.reviewer = "B", .owner_replied = true}, {.reviewer = "C"}}}));
}

class ProfileReading : public testing::Test {
protected:
    SkippingClock clock;
    BrowserManager browser = must(launch_browser({}, {}));
    Page page = must(browser.new_page());
};

TEST_F(ProfileReading, RejectsConsentAndReadsThePanelAndItsAboutTab) {
    const HttpStandIn maps(
        [](const auto&) { return StandInReply::html(fixture("fixtures/maps/place.html")); });
    const GoogleProfileSection section =
        must(collect_gbp(page, canonical_panel_url(maps.url(), " a:b "), "then", clock));

    OpeningHours hours;
    for (const char* day : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"}) {
        hours.emplace_back(day, "8 am to 5 pm");
    }
    EXPECT_EQ(maps.requests()[0].target, "/maps/place/?q=place_id:a%3Ab");
    EXPECT_EQ(Json(section),
              Json(GoogleProfileSection{.claimed = true,
                                        .rating = 4.6,
                                        .review_count = 1807,
                                        .categories = std::vector<std::string>{"Plumber", "Gas fitter"},
                                        .primary_category = "Plumber",
                                        .phone = "(08) 9000 0000",
                                        .address = "12 Hay St, Perth WA 6000",
                                        .website_url = "http://perthplumbing.example/",
                                        .hours = hours,
                                        .description = "Family plumbers & gas fitters since 1987.",
                                        .review_sample = {{"Ann O'Neil", 5, "Quick & tidy.", true},
                                                          {"Bo", 4, "Fair price.", false}},
                                        .panel_url = maps.url("/maps/place/Perth+Plumbing"),
                                        .collected_at = "then",
                                        .source = "scraped then from Google Maps panel"}));
}

TEST_F(ProfileReading, SaysHowFarItCame) {
    const HttpStandIn maps([](const StandInRequest& request) { return StandInReply::html(request.target); });
    const auto error_at = [&](const std::string& url) {
        return collect_gbp(page, url, "", clock, 0s).error().detail;
    };
    EXPECT_THAT(error_at(maps.url("/nothing")), testing::StartsWith("place panel did not render within 0s"));
    EXPECT_THAT(error_at(maps.url("/ceNzKf")), testing::StartsWith("panel rendered but the business name"));
    EXPECT_EQ(error_at("http://127.0.0.1:2000"),
              "navigation to http://127.0.0.1:2000 failed: net::ERR_CONNECTION_REFUSED");
}

}  // namespace
}  // namespace korvalune::test
