#include "commands/geocode/maps_link.h"

#include <algorithm>
#include <cmath>

#include <re2/re2.h>

#include "base/numbers.h"
#include "base/text.h"

namespace korvalune {
namespace {

using Coordinates = std::optional<std::pair<double, double>>;

bool is_short_link_host(const std::string& host) {
    static const RE2 hosts(R"((app\.|maps\.app\.)?goo\.gl)");
    return RE2::FullMatch(host, hosts);
}

bool is_maps_host(const std::string& host) {
    static const RE2 hosts(R"(((www|maps|consent)\.)?google\.com)"
                           R"(|((www|maps)\.)?google\.(com?\.)?[a-z]{2})");
    return is_short_link_host(host) || RE2::FullMatch(host, hosts);
}

/// What follows the first `marker`; the empty text when there is none.
std::string_view after(std::string_view text, std::string_view marker) {
    const size_t start = text.find(marker);
    return start == std::string_view::npos ? "" : text.substr(start + marker.size());
}

std::optional<std::string> first_parameter(const Url& url, std::initializer_list<std::string_view> names) {
    for (const auto& [name, value] : url.query_pairs()) {
        if (std::ranges::find(names, name) != names.end()) return value;
    }
    return std::nullopt;
}

Coordinates read_coordinates(std::string_view latitude, std::string_view longitude) {
    const std::optional<double> north = parse_number<double>(latitude);
    const std::optional<double> east = parse_number<double>(longitude);
    if (!north || !east) return std::nullopt;
    return std::pair(*north, *east);
}

/// "!3d<latitude>!4d<longitude>": the place itself, where the rest of a link only says where the map looks.
Coordinates from_pin(std::string_view link) {
    const std::string_view pin = after(link, "!3d");
    const std::string_view rest = after(pin, "!4d");
    return read_coordinates(pin.substr(0, pin.find("!4d")),
                            rest.substr(0, rest.find_first_not_of("-.0123456789")));
}

/// "<latitude>,<longitude>", and perhaps more after another comma.
Coordinates from_list(std::string_view list) {
    const std::vector<std::string_view> pieces = split(list, ",");
    if (pieces.size() < 2) return std::nullopt;
    return read_coordinates(trim(pieces[0]), trim(pieces[1]));
}

std::optional<std::string> place_name(const Url& url) {
    const std::string_view rest = after(url.path(), "/maps/place/");
    const std::string name = form_decode(rest.substr(0, rest.find('/')));
    if (!is_valid_utf8(name)) return std::nullopt;
    return non_blank(name);
}

}  // namespace

bool looks_like_maps_url(std::string_view text) {
    // Only where it points counts: "/maps" or a short link's name in a query names nothing.
    const Result<Url> url = Url::parse(trim(text));
    return url && !maps_target_rejected(*url) &&
           (is_short_link_host(url->host()) || contains(url->path(), "/maps"));
}

std::optional<std::string> maps_target_rejected(const Url& url) {
    if (url.scheme() != "https") return "the Maps link does not use https; not following it";
    if (url.port()) return "the Maps link carried an explicit port; not following it";
    if (url.has_userinfo()) return "the Maps link carried embedded credentials; not following it";
    if (!is_maps_host(url.host())) return "the link redirected to a non-Google host (not followed)";
    return std::nullopt;
}

std::optional<MapsListing> parse_maps_url_bounded(std::string_view link, unsigned depth) {
    const Result<Url> url = Url::parse(link);
    if (!url) return std::nullopt;
    const std::string nested = first_parameter(*url, {"continue"}).value_or("");
    if (depth > 0 && contains(nested, "/maps")) return parse_maps_url_bounded(nested, depth - 1);

    Coordinates found = from_pin(link);
    if (!found) found = from_list(after(url->path(), "/@"));
    if (!found) found = from_list(first_parameter(*url, {"q", "ll"}).value_or(""));
    const bool is_on_earth = found && std::abs(found->first) <= 90 && std::abs(found->second) <= 180;
    if (!is_on_earth) return std::nullopt;
    return MapsListing{place_name(*url), found->first, found->second};
}

}  // namespace korvalune
