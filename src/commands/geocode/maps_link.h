#pragma once

#include "net/url.h"

/// What can be told from the text of a map link, without the network.
namespace korvalune {

struct MapsListing {
    std::optional<std::string> business_name;
    double latitude = 0;
    double longitude = 0;

    bool operator==(const MapsListing&) const = default;
};

/// Whether a pasted text is a link worth resolving, rather than an address.
bool looks_like_maps_url(std::string_view text);

/// Why no request may go to this URL; none for plain https to one of the map service's hosts.
std::optional<std::string> maps_target_rejected(const Url& url);

/// The place that a link carries, itself or in up to `depth` nested "continue" parameters, as a consent
/// page's does. None without coordinates, or when they are out of range.
std::optional<MapsListing> parse_maps_url_bounded(std::string_view link, unsigned depth = 3);

}  // namespace korvalune
