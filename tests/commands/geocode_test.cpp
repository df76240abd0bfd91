#include "commands/geocode/geocoder.h"
#include "commands/geocode/maps_link.h"
#include "support/http_stand_in.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

using testing::StartsWith;

TEST(Geocoder, SendsTheAddressAsGivenAndAnswersTheFirstHit) {
    const HttpStandIn service([](const StandInRequest&) {
        return StandInReply::json(
            R"([{"lat": "-31.95", "lon": "115.86", "display_name": "Perth", "rank": 1}])");
    });
    Geocoder geocoder(service.url());

    EXPECT_EQ(error_of(geocoder.search(" \t", {})), "Address cannot be empty");
    // Coordinates arrive as text and leave as numbers, and the unknown rank field is ignored.
    EXPECT_EQ(to_json_text(must(geocoder.search(" 1 Hay St&é", {}))),
              R"({"latitude":-31.95,"longitude":115.86,"display_name":"Perth"})");

    ASSERT_EQ(service.requests().size(), 1u);
    // The leading space is sent as %20, so the address is not trimmed, and é is encoded as its two
    // UTF-8 bytes.
    EXPECT_EQ(service.requests()[0].target,
              "/search?q=%201%20Hay%20St%26%C3%A9&format=json&limit=1&addressdetails=0");
    EXPECT_THAT(service.requests()[0].header("User-Agent"), StartsWith("Korvalune/"));
}

TEST(Geocoder, SaysWhatWasWrongWithAnAnswer) {
    // Each text is the start of the expected error. NaN and inf would pass many number parsers, so
    // they are listed to show that only finite values count. In the row with NaN and x both fields
    // are bad, and latitude is reported because it is checked first.
    const std::pair<StandInReply, std::string> cases[] = {
        {{.delivery = StandInReply::Delivery::HangUp}, "Failed to send geocoding request: "},
        {{.status = 429}, "Geocoding request failed with status: 429 Too Many Requests"},
        {{.body = R"([{"lat": "1"}])"}, "Failed to parse geocoding response: missing field `lon`"},
        {{.body = "[]"}, "No results found for this address"},
        {{.body = R"([{"lat": "NaN", "lon": "x", "display_name": ""}])"}, "Invalid latitude in response"},
        {{.body = R"([{"lat": "1", "lon": "inf", "display_name": ""}])"}, "Invalid longitude in response"},
    };
    for (const auto& row : cases) {
        const HttpStandIn service([&](const StandInRequest&) { return row.first; });
        EXPECT_THAT(error_of(Geocoder(service.url()).search("Perth", {})), StartsWith(row.second));
        // The reverse lookup gives no reason: the same replies simply yield no address.
        EXPECT_EQ(Geocoder(service.url()).address_at(1, 2, {}), std::nullopt);
    }
}

TEST(Geocoder, KeepsRequestsASecondApart) {
    std::atomic<Deadline> quiet_until{};
    std::atomic<int> too_soon = 0;
    const HttpStandIn service([&](const StandInRequest&) {
        // Each arrival sets a new quiet period of one second and takes back the previous one in a
        // single atomic step. A request that comes before the previous period has ended is
        // counted.
        if (!has_passed(quiet_until.exchange(deadline_in(std::chrono::seconds(1))))) ++too_soon;
        return StandInReply::json("[]");
    });
    Geocoder geocoder(service.url());
    {
        // The forward and reverse lookups race on one geocoder, so they must share the pause. The
        // thread is joined at the end of this block, before the requests are counted.
        const std::jthread other([&] { geocoder.address_at(1, 2, {}); });
        EXPECT_FALSE(geocoder.search("Perth", {}));
    }

    EXPECT_EQ(service.requests().size(), 2u);
    EXPECT_EQ(too_soon, 0);
}

TEST(ReverseAddress, NeedsTwoPartsOrFallsBackOnTheDisplayName) {
    // Street, town, and state with postcode are the parts. A town wins over a suburb, and US-IL
    // gives IL, but a code without a hyphen falls back to the state name. A house number needs a
    // road and must be text, so the numeric 12 beside the footway is dropped. State and postcode
    // together are one part, hence WA 6000 alone is not enough.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"house_number": "12", "road": " Main Street ", "town": "Springfield", "suburb": "East",
             "ISO3166-2-lvl4": "US-IL", "state": "Illinois", "postcode": "123"})",
         "12 Main Street, Springfield, IL 123"},
        {R"({"house_number": "12", "city": " ", "village": "Hay", "ISO3166-2-lvl4": "X", "state": "WA"})",
         "Hay, WA"},
        {R"({"footway": "Mall", "house_number": 12, "postcode": "6000"})", "Mall, 6000"},
        {R"({"state": "WA", "postcode": "6000"})", "Somewhere"},
        {"null", "Somewhere"},
    };
    for (const auto& [address, line] : cases) {
        EXPECT_EQ(format_reverse_address(
                      Json::object({{"address", json(address)}, {"display_name", " Somewhere"}})),
                  line);
    }
}

TEST(MapsLink, IsPlainHttpsToAMapPageOrShortLinkOfTheMapService) {
    for (const char* link :
         {" https://maps.app.goo.gl/abc ", "https://goo.gl/x", "https://WWW.Google.com/maps",
          "https://consent.google.com/maps/@1,2", "https://maps.google.co.uk/maps/place/A",
          "https://google.com.au/maps", "https://www.google.de/maps"}) {
        EXPECT_TRUE(looks_like_maps_url(link)) << link;
    }
    // Near misses in the host, scheme, port, user part and path. In the backslash row some URL
    // readers take evil.io as the host and others google.com, so it is refused. Having /maps in
    // the query or fragment does not make a map page, and the consent host counts only under
    // google.com.
    for (const char* link :
         {"1 Hay St, Perth", "https://www.google.com/search", "http://google.com/maps",
          "https://google.com:8443/maps", "https://me@google.com/maps", "https://google.com.evil.io/maps",
          "https://notgoogle.com/maps", "https://google.com./maps", "https://consent.google.de/maps",
          "https://google.xn--p1ai/maps", "https://google.org/maps", "https://evil.io\\@google.com/maps",
          "https://127.0.0.1/maps", "https://www.google.com/search?q=pizza+/maps",
          "https://www.google.com/url?q=https://goo.gl/x", "https://consent.google.com/m?continue=/maps",
          "https://maps.google.co.uk/", "https://www.google.com/#/maps"}) {
        EXPECT_FALSE(looks_like_maps_url(link)) << link;
    }
}

TEST(MapsLink, GivesThePlaceOfItsFirstSourceOfCoordinates) {
    // The !3d and !4d pair beats the @ position, which beats the query. A value that is no number,
    // as in !3dx, passes the turn to the next source, but 91 degrees ends the search with nothing.
    // Within the query the first of ll and q decides, so q=Perth hides the later ll. The + before
    // -180 decodes to a space and is ignored. Bytes that are not UTF-8, such as %FF, cost only the
    // name.
    const std::pair<std::string, std::optional<MapsListing>> cases[] = {
        {"/place/Caf%C3%A9+A%2BB/@1,2,17z/data=!3d-31.5!4d115.25!16s",
         MapsListing{"Café A+B", -31.5, 115.25}},
        {"/place/%FF/@1.5,-2,17z/data=!3dx!4d9?q=7,8", MapsListing{std::nullopt, 1.5, -2}},
        {"?x=/@1,2&ll=90,+-180&q=7,8", MapsListing{std::nullopt, 90, -180}},
        {"?continue=elsewhere&q=7,8", MapsListing{std::nullopt, 7, 8}},
        {"?q=Perth&ll=7,8", std::nullopt},
        {"/@1,2,17z/data=!3d91!4d0", std::nullopt},
        {"?q=nan,0", std::nullopt},
    };
    for (const auto& [rest, listing] : cases) {
        EXPECT_EQ(parse_maps_url_bounded("https://www.google.com/maps" + rest), listing) << rest;
    }
}

// The depth is the number of consent pages that may be unwrapped: one reaches the inner link, zero
// stops at the page itself.
TEST(MapsLink, IsReadThroughAConsentPageToABoundedDepth) {
    const std::string consent =
        "https://consent.google.com/m?continue=" + percent_encode("https://google.com/maps/@1,2");

    EXPECT_EQ(parse_maps_url_bounded(consent, 1), (MapsListing{std::nullopt, 1, 2}));
    EXPECT_EQ(parse_maps_url_bounded(consent, 0), std::nullopt);
}

}  // namespace
}  // namespace korvalune::test
