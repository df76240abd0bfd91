/*
 * Checks how the text of a result card and the link to a place are turned into a business, using
 * fixed input and no browser. The common rule is that a detail which is missing or cannot be read
 * stays empty and is not guessed. A card without a name is stricter: it ends the list.
 */
#include "scanner/maps/results_page.h"

#include "scanner/maps/place_link.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

TEST(ResultsPage, TellsCategoryFromStreet) {
    using Text = std::optional<std::string>;
    // A lone text can be either of the two, and the house number marks "12 Hay St" as an address.
    // An empty first part means that the category is missing, so "Hay St" is an address even
    // without a number. The private-use character between the separators belongs to neither.
    for (const auto& [details, category, address] : std::vector<std::tuple<std::string, Text, Text>>{
             {"Plumber · \uE934 · 12 Hay St", "Plumber", "12 Hay St"},
             {"Plumber · \uE934", "Plumber", {}},
             {"Plumber", "Plumber", {}},
             {"12 Hay St", {}, "12 Hay St"},
             {" · Hay St", {}, "Hay St"},
             {"", {}, {}}}) {
        const BusinessResult business = parse_card({.details = details});
        EXPECT_EQ(business.category, category) << details;
        EXPECT_EQ(business.address, address) << details;
    }
}

TEST(ResultsPage, LeavesOutWhatIsMissingOrUnreadable) {
    // Whole results are compared, so a wrong value in any other field would fail too. The website
    // is a relative link without a host.
    EXPECT_EQ(parse_card({.name = "A", .website = "/aclk?sa=l"}), BusinessResult{.name = "A"});
    // Number parsers commonly accept "nan", which is no rating, and "(1.2K)" must not be cut down
    // to 1 review.
    EXPECT_EQ(parse_card({.name = "A", .rating = "nan", .reviews = "(1.2K)"}), BusinessResult{.name = "A"});
}

// Were the nameless card skipped, C would move up from third place to second. The list therefore
// stops after A and counts as incomplete, although the page had reached its end.
TEST(ResultsPage, GivesNoRankAfterACardWithoutAName) {
    const ParsedList list =
        parse_list({.cards = {{.name = "A"}, {}, {.name = "C"}}, .has_ended = true}, true);
    EXPECT_EQ(list.businesses.size(), 1);
    EXPECT_FALSE(list.is_complete);
}

// The place's name contains "!3d5" and the query "!19sNo", and both look like fields. Neither may
// be used: the latitude is the one after "data=", and the id is worked out from the two
// hexadecimal halves.
TEST(PlaceLink, WorksOutAPlaceIdFromTheFeatureId) {
    const PlaceLink place = parse_place_link(
        "https://maps.example/maps/place/Hi!3d5/@1,2,17z/data=!4m6!3m5!1s0x6b12ae37b47f5b37:0x8eaddfcd1b32ca52!8m2!3d-33.86!4d151.19?x=!19sNo");
    EXPECT_EQ(place.place_id, "ChIJN1t_tDeuEmsRUsoyG83frY4");
    EXPECT_EQ(place.latitude, -33.86);
    EXPECT_EQ(place.longitude, 151.19);
    EXPECT_EQ(parse_place_link("/data=!1s0xzz:0x1!3d91").place_id, std::nullopt);
}

// A character cut in half, bytes that never occur in UTF-8, a raw lead byte without its successor
// and an encoded surrogate all make the field count as missing. If the link also has a feature id,
// as in the last row, the place id is worked out from that.
TEST(PlaceLink, TakesAFieldThatIsNotUtf8AsMissing) {
    const std::string feature = "!1s0x6b12ae37b47f5b37:0x8eaddfcd1b32ca52";
    for (const auto& [link, place_id] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"/data=!19sCaf%C3%A9", "Café"},
             {"/data=!19sCaf%C3", std::nullopt},
             {"/data=!19s%FF%FE", std::nullopt},
             {"/data=!19s\xC3(", std::nullopt},
             {"/data=" + feature + "!19s%ED%A0%80", "ChIJN1t_tDeuEmsRUsoyG83frY4"},
         }) {
        EXPECT_EQ(parse_place_link(link).place_id, place_id) << link;
    }
}

}  // namespace
}  // namespace korvalune::test
