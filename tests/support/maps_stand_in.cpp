/*
 * Builds a handler for HttpStandIn that serves a stored search page and passes searches, as JSON,
 * to the test's own function.
 */
#include "support/maps_stand_in.h"

#include "support/paths.h"
#include "support/results.h"

namespace korvalune::test {

HttpStandIn::Handler map_search_page(std::function<Json(const Json& search)> answer) {
    // The page is read once, here; the answer function runs on the server's connection threads and
    // may be called by several at once.
    return [answer, page = fixture("fixtures/maps/search.html")](const StandInRequest& request) {
        if (request.target == "/stand-in/search")
            return StandInReply::json(answer(json(request.body)).dump());
        return request.target.starts_with("/maps/search/") ? StandInReply::html(page)
                                                           : StandInReply{.status = 404};
    };
}

Json::Array rivals(int count) {
    Json::Array businesses;
    // A count of 0 gives an empty list.
    for (int number = 1; number <= count; ++number) {
        businesses.push_back(Json::object({{"name", fmt::format("Rival {}", number)}}));
    }
    return businesses;
}

}  // namespace korvalune::test
