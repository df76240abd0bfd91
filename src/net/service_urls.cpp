/*
 * Replaces the default service addresses with those from environment variables. Each goes through
 * `replace_from`, which changes its target only after the URL has parsed and passed the transport
 * check.
 */
#include "net/service_urls.h"

#include "base/files.h"
#include "net/url.h"

namespace korvalune {
namespace {

bool is_protected_in_transit(const Url& url) {
    if (url.scheme() == "https") return true;
    const std::optional<IpAddress> address = url.ip_address();
    // Plain http is accepted only where the traffic stays on this machine. Of names only
    // "localhost" counts, since no look-up is made here.
    return url.host() == "localhost" || (address && address->is_loopback());
}

// `Text` is a string, or an optional string for `site`, which stays empty when its variable is
// unset.
template <class Text>
Result<> replace_from(const char* variable, Text& target) {
    const std::optional<std::string> value = environment_variable(variable);
    if (!value) return {};
    const Result<Url> url = Url::parse(*value);
    if (!url) return fail("{} is not a valid URL: {}", variable, url.error());
    if (!is_protected_in_transit(*url)) {
        return fail("{} must be an https URL, or an http URL on a loopback address", variable);
    }
    std::string text = url->text();
    target = text.erase(text.find_last_not_of('/') + 1);
    return {};
}

}  // namespace

Result<ServiceUrls> ServiceUrls::from_environment() {
    ServiceUrls urls;
    TRY(replace_from("KORVALUNE_MAPS_URL", urls.maps));
    TRY(replace_from("KORVALUNE_DATAFORSEO_URL", urls.dataforseo));
    TRY(replace_from("KORVALUNE_GEOCODER_URL", urls.geocoder));
    TRY(replace_from("KORVALUNE_TILES_URL", urls.tiles));
    TRY(replace_from("KORVALUNE_SITE_URL", urls.site));
    return urls;
}

}  // namespace korvalune
