/*
 * Turns one address string into coordinates and offers that as a single tool. Text that looks like
 * a Maps link goes to the link resolver, and everything else goes to the geocoder's search. Both
 * routes receive the call's stop token, and a failure on either leaves through TRY before a reply
 * is built.
 */
#include "commands/geocode/geocoder.h"
#include "commands/geocode/maps_resolver.h"
#include "mcp/tools/registry.h"

namespace korvalune::mcp {
namespace {

struct AddressParam {
    std::string address;

    static Record<AddressParam> record() {
        return {
            "AddressParam",
            {field("address", &AddressParam::address)
                 .described(
                     "Free-text address or place name to geocode (e.g. '123 Main St, Springfield, IL'), "
                     "or a Google Maps listing link (maps.app.goo.gl short link or a google.com/maps URL).")}};
    }
};

ToolResult geocode_address(AppState& app, const AddressParam& arguments, CallContext& call) {
    if (!looks_like_maps_url(arguments.address))
        return json_result(TRY(app.geocoder.search(arguments.address, call.stop_token())));

    const MapsListing place = TRY(resolve_maps_url(arguments.address, call.stop_token()));
    // The two name fields differ when the listing has no business name: display_name falls back to
    // an empty string, while place_name passes on the empty optional. The source field is added on
    // this route and not on the search route.
    return json_result(Json::object({
        {"latitude", place.latitude},
        {"longitude", place.longitude},
        {"display_name", place.business_name.value_or("")},
        {"place_name", place.business_name},
        {"source", "maps_url"},
    }));
}

}  // namespace

Tools geocode_tools() {
    return {tool("geocode_address", geocode_address,
                 "Geocode a free-text address into latitude/longitude using OpenStreetMap Nominatim, or "
                 "resolve an https Google Maps listing link (maps.app.goo.gl short link or google.com/maps "
                 "URL; https only, no port or embedded credentials) to the pin's coordinates and the place "
                 "name. Useful before create_project. Returns { latitude, longitude, display_name } plus, "
                 "for a Maps link, source \"maps_url\" and place_name.")};
}

}  // namespace korvalune::mcp
