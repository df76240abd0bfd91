#pragma once

#include "reports/model/extras.h"
#include "scanner/dataforseo/client.h"

namespace korvalune {

/// How often a keyword is searched each month in a location or, when DataForSEO does not know that one, in
/// the whole country. Each of its at most two requests is billed. Fails when there is no usable answer; an
/// answer without a number says why in its `error`.
Result<MarketData> fetch_search_volume_at(DataforseoClient& client, const std::string& keyword,
                                          const std::string& location, const std::string& collected_at);

}  // namespace korvalune
