#pragma once

#include "commands/command.h"
#include "commands/geocode/geocoder.h"

namespace korvalune {

/// The project form's two ways to coordinates: an address, or a shared map link.
Commands geocode_commands();

/// The first hit for a free-text address. It never resolves a map link.
Result<GeocodeResult> geocode_address_impl(AppState& app, const std::string& address);

}  // namespace korvalune
