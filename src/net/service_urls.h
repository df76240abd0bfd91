#pragma once

#include <optional>
#include <string>

#include "base/result.h"

namespace korvalune {

/// Where the outside services are. None ends in a slash.
struct ServiceUrls {
    std::string maps = "https://www.google.com";
    std::string dataforseo = "https://api.dataforseo.com";
    std::string geocoder = "https://nominatim.openstreetmap.org";
    /// The basemap archive itself.
    std::string tiles = "https://data.source.coop/protomaps/openstreetmap/v4.pmtiles";
    /// Documentation, contact and home links are shown only when this is set.
    std::optional<std::string> site;

    /// The defaults, each replaced by its KORVALUNE_*_URL variable if that is set. Fails for a replacement
    /// that is neither https nor http on a loopback address.
    static Result<ServiceUrls> from_environment();
};

}  // namespace korvalune
