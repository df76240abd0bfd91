#include "scanner/maps/place_link.h"

#include <cmath>

#include "base/base64.h"
#include "base/numbers.h"
#include "base/text.h"
#include "net/url.h"

namespace korvalune {
namespace {

/// The last field with that tag: a place that was reached from another comes after it. A field that does not
/// decode to UTF-8 is taken as missing, since it would travel on into stored rows and JSON.
std::optional<std::string> data_field(std::string_view data, std::string_view tag) {
    const size_t position = data.rfind(tag);
    if (position == data.npos) return std::nullopt;
    const std::string_view rest = data.substr(position + tag.size());
    const std::string field = percent_decode(rest.substr(0, rest.find('!')));
    return is_valid_utf8(field) ? non_blank(field) : std::nullopt;
}

std::optional<double> degrees(const std::optional<std::string>& text, double limit) {
    const std::optional<double> number = parse_number<double>(text.value_or(""));
    return number && std::abs(*number) <= limit ? number : std::nullopt;
}

std::optional<std::string> little_endian_bytes(std::string_view hexadecimal) {
    uint64_t number = 0;
    const char* const end = hexadecimal.data() + hexadecimal.size();
    const auto parsed = std::from_chars(hexadecimal.data(), end, number, 16);
    if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    std::string bytes;
    for (int shift = 0; shift < 64; shift += 8) {
        bytes += static_cast<char>(number >> shift);
    }
    return bytes;
}

/// From "<hex>:0x<hex>". The layout is observed, not documented.
std::optional<std::string> place_id_of_feature(std::string_view feature) {
    const std::vector<std::string_view> halves = split(feature, ":0x");
    if (halves.size() != 2) return std::nullopt;
    const auto first = little_endian_bytes(halves[0]);
    const auto second = little_endian_bytes(halves[1]);
    if (!first || !second) return std::nullopt;
    const std::string encoded = encode_base64("\x0A\x12\x09" + *first + "\x11" + *second);
    return replace_all(replace_all(replace_all(encoded, "+", "-"), "/", "_"), "=", "");
}

}  // namespace

PlaceLink parse_place_link(std::string_view link) {
    link = link.substr(0, link.find_first_of("?#"));
    const size_t start = link.rfind("/data=");
    if (start == link.npos) return {};
    const std::string_view data = link.substr(start);
    PlaceLink place{data_field(data, "!19s"), degrees(data_field(data, "!3d"), 90),
                    degrees(data_field(data, "!4d"), 180)};
    if (!place.place_id) place.place_id = place_id_of_feature(data_field(data, "!1s0x").value_or(""));
    return place;
}

}  // namespace korvalune
