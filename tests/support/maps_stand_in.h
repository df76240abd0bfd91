#pragma once

#include "base/json.h"
#include "support/http_stand_in.h"

namespace korvalune::test {

/// Serves fixtures/maps/search.html, which says what `answer` gets and may give.
HttpStandIn::Handler map_search_page(std::function<Json(const Json& search)> answer);

/// The businesses "Rival 1" to "Rival <count>", for such an answer.
Json::Array rivals(int count);

}  // namespace korvalune::test
