/*
 * Derives a "city,state,country" name from the last two parts of a US address. The last part must
 * begin with a two-letter code from a fixed table, and whatever does not fit that form falls back
 * to the whole country.
 */
#include "reports/collectors/market/location.h"

#include <algorithm>
#include <map>

#include <fmt/core.h>

#include "base/text.h"
#include "reports/model/address.h"

namespace korvalune {
namespace {

// The keys are upper case, so a code must be raised to upper case before it is looked up.
const std::map<std::string_view, std::string_view>& us_states() {
    static const std::map<std::string_view, std::string_view> names{
        {"AL", "Alabama"},        {"AK", "Alaska"},         {"AZ", "Arizona"},
        {"AR", "Arkansas"},       {"CA", "California"},     {"CO", "Colorado"},
        {"CT", "Connecticut"},    {"DE", "Delaware"},       {"DC", "District of Columbia"},
        {"FL", "Florida"},        {"GA", "Georgia"},        {"HI", "Hawaii"},
        {"ID", "Idaho"},          {"IL", "Illinois"},       {"IN", "Indiana"},
        {"IA", "Iowa"},           {"KS", "Kansas"},         {"KY", "Kentucky"},
        {"LA", "Louisiana"},      {"ME", "Maine"},          {"MD", "Maryland"},
        {"MA", "Massachusetts"},  {"MI", "Michigan"},       {"MN", "Minnesota"},
        {"MS", "Mississippi"},    {"MO", "Missouri"},       {"MT", "Montana"},
        {"NE", "Nebraska"},       {"NV", "Nevada"},         {"NH", "New Hampshire"},
        {"NJ", "New Jersey"},     {"NM", "New Mexico"},     {"NY", "New York"},
        {"NC", "North Carolina"}, {"ND", "North Dakota"},   {"OH", "Ohio"},
        {"OK", "Oklahoma"},       {"OR", "Oregon"},         {"PA", "Pennsylvania"},
        {"RI", "Rhode Island"},   {"SC", "South Carolina"}, {"SD", "South Dakota"},
        {"TN", "Tennessee"},      {"TX", "Texas"},          {"UT", "Utah"},
        {"VT", "Vermont"},        {"VA", "Virginia"},       {"WA", "Washington"},
        {"WV", "West Virginia"},  {"WI", "Wisconsin"},      {"WY", "Wyoming"},
        {"PR", "Puerto Rico"},
    };
    return names;
}

}  // namespace

std::string derive_location(std::optional<std::string_view> address) {
    const std::vector<std::string_view> parts = address_parts(address.value_or(""));
    // One part is needed for the city and one for the state; the `size() - 2` below relies on
    // this.
    if (parts.size() < 2) return whole_country;

    const std::u32string last = decode_utf8(parts.back());
    // Counts the letters at the front: "TX 78701" and a bare "TX" give 2 and pass, "Texas 78701"
    // gives 5 and "78701" gives 0. Decoding first makes an accented letter count once, not once
    // per byte.
    if (std::ranges::find_if_not(last, is_letter) - last.begin() != 2) return whole_country;
    const auto state = us_states().find(to_upper(first_characters(parts.back(), 2)));
    if (state == us_states().end()) return whole_country;
    return fmt::format("{},{},{}", parts[parts.size() - 2], state->second, whole_country);
}

}  // namespace korvalune
