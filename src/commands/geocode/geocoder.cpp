/*
 * Turns addresses into coordinates and back through a Nominatim service. Both directions go
 * through send_in_turn, which lets one request out at a time and keeps a pause after each, so the
 * callers share turn_ and quiet_until_. They differ in how they fail: search reports an error that
 * the user can read, while address_at gives no address, since its result is an extra. The reverse
 * answer is shortened to street, town and region by format_reverse_address.
 */
#include "commands/geocode/geocoder.h"

#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "net/http_client.h"
#include "net/url.h"

namespace korvalune {
namespace {

constexpr const char* user_agent = "Korvalune/0.1.0 (Desktop Application)";
// The public Nominatim server asks for at most one request a second and for a User-Agent that
// names the program.
constexpr std::chrono::seconds pause_between_requests(1);
constexpr std::chrono::seconds search_timeout(30);
constexpr std::chrono::seconds reverse_timeout(10);

// Nominatim sends lat and lon as JSON strings, so they are read as text here and turned into
// numbers by read_coordinate.
struct NominatimResult {
    std::string lat;
    std::string lon;
    std::string display_name;

    static Record<NominatimResult> record();
};

Record<NominatimResult> NominatimResult::record() {
    return {"NominatimResult",
            {
                field("lat", &NominatimResult::lat),
                field("lon", &NominatimResult::lon),
                field("display_name", &NominatimResult::display_name),
            }};
}

Result<double> read_coordinate(std::string_view text, std::string_view axis) {
    const std::optional<double> degrees = parse_number<double>(text);
    // The finite check keeps out values such as "nan" or "inf", which a number parser may accept
    // but which are no place on a map.
    if (!degrees || !std::isfinite(*degrees)) return fail("Invalid {} in response", axis);
    return *degrees;
}

Result<std::vector<NominatimResult>> read_hits(const HttpResult& response) {
    constexpr const char* unreadable = "Failed to parse geocoding response: {}";
    // An error that carries a status is reported as an unreadable answer, and one without it as a
    // failed send, so this test must come first.
    if (!response && response.error().status) return fail(unreadable, response.error().message);
    if (!response) return fail("Failed to send geocoding request: {}", response.error().message);
    if (!response->is_success()) {
        return fail("Geocoding request failed with status: {}", describe_status(response->status));
    }
    return explain(from_json_text<std::vector<NominatimResult>>(response->body), unreadable);
}

/// The trimmed text of the first key that has one; else the empty text.
std::string first_text(const Json& object, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        if (const auto text = non_blank(object[key].as_text())) return *text;
    }
    return "";
}

// "12" and "Main Street" give "12 Main Street". Without a number the road stands alone; a number
// without a road gives the empty text, which format_reverse_address then drops.
std::string street_of(const Json& address) {
    const std::string road = first_text(address, {"road", "pedestrian", "footway"});
    const std::string number = first_text(address, {"house_number"});
    return road.empty() || number.empty() ? road : number + " " + road;
}

/// "TX 75001" for the subdivision "US-TX".
std::string region_of(const Json& address) {
    const std::string subdivision = first_text(address, {"ISO3166-2-lvl4"});
    const std::vector<std::string_view> codes = split(subdivision, "-");
    // Without a hyphenated code there is no second piece, and the full name of the state or region
    // is used. The trim below removes the space left over when the region or the postcode is
    // missing.
    const std::string region =
        codes.size() > 1 ? std::string(codes[1]) : first_text(address, {"state", "region"});
    return std::string(trim(region + " " + first_text(address, {"postcode"})));
}

}  // namespace

Record<GeocodeResult> GeocodeResult::record() {
    return {"GeocodeResult",
            {
                field("latitude", &GeocodeResult::latitude),
                field("longitude", &GeocodeResult::longitude),
                field("display_name", &GeocodeResult::display_name),
            }};
}

Result<GeocodeResult> Geocoder::search(std::string_view address, const std::stop_token& stop) {
    // Refused before send_in_turn, so a blank address uses up no turn and no pause.
    if (trim(address).empty()) return fail("Address cannot be empty");
    const std::string query =
        fmt::format("/search?q={}&format=json&limit=1&addressdetails=0", percent_encode(address));
    const std::vector<NominatimResult> hits = TRY(read_hits(send_in_turn(query, search_timeout, stop)));
    if (hits.empty()) return fail("No results found for this address");
    const double latitude = TRY(read_coordinate(hits[0].lat, "latitude"));
    const double longitude = TRY(read_coordinate(hits[0].lon, "longitude"));
    return GeocodeResult{latitude, longitude, hits[0].display_name};
}

std::optional<std::string> Geocoder::address_at(double latitude, double longitude,
                                                const std::stop_token& stop) {
    const std::string query = fmt::format("/reverse?lat={}&lon={}&format=json&zoom=18&addressdetails=1",
                                          format_float(latitude), format_float(longitude));
    const HttpResult response = send_in_turn(query, reverse_timeout, stop);
    if (!response || !response->is_success()) return std::nullopt;
    // A body that is not JSON is read as an empty Json, so it goes the same way as an answer
    // without address fields.
    return format_reverse_address(Json::parse(response->body).value_or(Json()));
}

HttpResult Geocoder::send_in_turn(const std::string& path_and_query, std::chrono::seconds timeout,
                                  const std::stop_token& stop) {
    // Held through the wait and the request, which guards quiet_until_ and makes a second caller
    // queue. That caller may wait for a whole search, up to its 30 second timeout, and then for
    // the pause.
    const std::scoped_lock turn(turn_);
    // Returns false when a stop cuts the wait short; nothing is sent then.
    if (!sleep_for(time_left(quiet_until_), stop)) {
        return fail_with(HttpError{HttpError::Kind::Stopped, "the program is quitting"});
    }
    HttpResult response = HttpClient().send({.url = service_url_ + path_and_query,
                                             .timeout = timeout,
                                             .headers = {{"User-Agent", user_agent}},
                                             .read_body = ReadBody::OnSuccess},
                                            stop);
    // Counted from the end: a slow connection could otherwise bring two requests in together.
    quiet_until_ = deadline_in(pause_between_requests);
    return response;
}

std::optional<std::string> format_reverse_address(const Json& answer) {
    const Json& address = answer["address"];
    std::vector<std::string> parts = {
        street_of(address),
        first_text(address, {"city", "town", "village", "hamlet", "municipality", "suburb"}),
        region_of(address),
    };
    std::erase(parts, "");
    // Fewer than two parts say too little, so "TX 75001" alone gives way to the service's own
    // display_name, or to none if that is blank. With all three parts the text reads like "12 Main
    // Street, Dallas, TX 75001".
    if (parts.size() < 2) return non_blank(answer["display_name"].as_text());
    return join(parts, ", ");
}

}  // namespace korvalune
