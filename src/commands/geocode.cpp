/*
 * Gives the project form its coordinates. A typed address goes straight to the geocoder; a shared
 * map link is checked, resolved to a listing and then completed with an address looked up from its
 * coordinates.
 */
#include "commands/geocode.h"

#include "commands/geocode/maps_link.h"
#include "commands/geocode/maps_resolver.h"

namespace korvalune {
namespace {

struct ImportedListing {
    std::optional<std::string> business_name;
    double latitude = 0;
    double longitude = 0;
    std::optional<std::string> address;

    static Record<ImportedListing> record();
};

Record<ImportedListing> ImportedListing::record() {
    return {"ImportedListing",
            {
                field("business_name", &ImportedListing::business_name),
                field("latitude", &ImportedListing::latitude),
                field("longitude", &ImportedListing::longitude),
                field("address", &ImportedListing::address),
            }};
}

Result<ImportedListing> import_maps_listing(AppState& app, const std::string& url) {
    // This test comes before resolve_maps_url, so text that is no map link gets advice at once.
    if (!looks_like_maps_url(url)) {
        return fail(
            "That doesn't look like a Google Maps link. In Google Maps, open the business, choose Share, then "
            "Copy link, and paste it here.");
    }
    const Result<MapsListing> listing = resolve_maps_url(url, app.quitting);
    // This case must stand before the general one below, which would otherwise show the bare error
    // in place of the advice.
    if (!listing && listing.error() == no_coordinates_in_link) {
        return fail(
            "Couldn't find a location in that link. In Google Maps, open the business itself, choose Share, "
            "then Copy link, and paste that.");
    }
    if (!listing) return fail("Couldn't import that link: {}", listing.error());
    // The address is optional: when the lookup finds none, the import still succeeds with the name
    // and coordinates.
    return ImportedListing{listing->business_name, listing->latitude, listing->longitude,
                           app.geocoder.address_at(listing->latitude, listing->longitude, app.quitting)};
}

}  // namespace

Commands geocode_commands() {
    return {
        command("geocode_address", geocode_address_impl, "address"),
        command("import_maps_listing", import_maps_listing, "url"),
    };
}

Result<GeocodeResult> geocode_address_impl(AppState& app, const std::string& address) {
    return app.geocoder.search(address, app.quitting);
}

}  // namespace korvalune
