/*
 * Checks how a street address becomes a search location and how a keyword's search volume is
 * fetched for it. The lookups run the real client against an HttpStandIn, whose recorded requests
 * show what was asked and how often. Failures come back in two ways, as a failed Result or as an
 * error inside MarketData, and the tests tell them apart.
 */
#include "reports/collectors/market/location.h"
#include "reports/collectors/market/search_volume.h"
#include "support/http_stand_in.h"
#include "support/results.h"

namespace korvalune::test {
namespace {

const std::string austin = "Austin,Texas,United States";

// The outer status is a success; the members passed in set the status of the single task inside.
StandInReply task(const std::string& members) {
    return StandInReply::json(R"({"status_code":20000,"tasks":[{)" + members + "}]}");
}

Result<MarketData> look_up(const HttpStandIn& service, const std::string& location) {
    DataforseoClient client(service.url(), {"me", "secret"}, {});
    return fetch_search_volume_at(client, "plumber", location, "now");
}

// The last part must be a two-letter state, with or without a ZIP code, and a city must precede
// it. Case, stray commas and a missing space are forgiven, as in "tx78701", but "Texas" or a
// trailing "USA" yields the whole country.
TEST(SearchDemand, NamesACityOnlyForAnAddressThatEndsInAState) {
    EXPECT_EQ(derive_location("123 Main St, Austin, TX 78701"), austin);
    EXPECT_EQ(derive_location(" Austin ,, tx78701, "), austin);
    for (const char* address : {"", "TX", "Austin, Texas", "Austin, TX, USA", "Austin, XX", "Austin, T4"}) {
        EXPECT_EQ(derive_location(address), "United States") << address;
    }
}

// The retry needs code 40501, a message that mentions the location, and a location narrower than
// the country.
TEST(SearchDemand, AsksForTheWholeCountryWhenTheLocationIsRejected) {
    const HttpStandIn service([](const StandInRequest& request) {
        return json(request.body)[0]["location_name"] == Json(austin)
                   ? task(R"("status_code":40501,"status_message":"Invalid Field: 'Location_name'.")")
                   : task(R"("status_code":20000,"result":[{"search_volume":880}])");
    });
    EXPECT_EQ(must(look_up(service, austin)),
              (MarketData{"plumber", 880, "DataForSEO (United States fallback)", "now"}));
    EXPECT_EQ(service.requests().at(1).body,
              R"([{"keywords":["plumber"],"language_code":"en","location_name":"United States"}])");
}

// Each case misses one condition of the retry or fails in another way. A null volume is still an
// answer, so its source is reported.
TEST(SearchDemand, PaysForNoSecondRequestOtherwise) {
    const std::tuple<std::string, StandInReply, std::string> cases[] = {
        {austin, task(R"("status_code":20000,"result":[{"search_volume":null}])"),
         "DataForSEO (Austin,Texas,United States)"},
        {austin, task(R"("status_code":20000,"result":null)"),
         "DataForSEO returned no result for the keyword"},
        {austin, task(R"("status_code":40501,"status_message":"keywords")"),
         "DataForSEO error 40501: keywords"},
        {austin, task(R"("status_code":40600,"status_message":"location")"),
         "DataForSEO error 40600: location"},
        {"United States", task(R"("status_code":40501,"status_message":"location")"),
         "DataForSEO error 40501"},
        {austin, {.status = 403}, "failed: invalid DataForSEO credentials"},
        {austin, {.status = 500, .body = "oops"}, "failed: DataForSEO request failed (HTTP 500): oops"},
        {austin, StandInReply::html("<p>"), "failed: Failed to parse DataForSEO response: "},
    };
    for (const auto& [location, reply, outcome] : cases) {
        const HttpStandIn service([&](auto&) { return reply; });
        const Result<MarketData> market = look_up(service, location);
        // Folds the three outcomes into one text: "failed: " for a failed Result, else the error
        // inside the data, else the source.
        EXPECT_THAT(market ? market->error.value_or(market->source) : "failed: " + market.error(),
                    testing::StartsWith(outcome));
        EXPECT_EQ(service.requests().size(), 1u) << outcome;
    }
}

}  // namespace
}  // namespace korvalune::test
