#pragma once

#include <stop_token>

#include "commands/geocode/maps_link.h"

namespace korvalune {

/// The error of a link that led nowhere with a place in it.
inline constexpr const char* no_coordinates_in_link =
    "could not read coordinates from the Maps link; open it in a browser and pass the address instead";

/// Follows a link's redirects until one carries a place; a link that does so itself costs no request. Each
/// hop must be on a host of the map service, and connects only to addresses that were found to be public.
Result<MapsListing> resolve_maps_url(std::string_view link, const std::stop_token& stop);

}  // namespace korvalune
