#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvalune {

inline constexpr char whole_country[] = "United States";

/// DataForSEO's name for the place of an address that ends "…, Austin, TX 78701": "Austin,Texas,United
/// States". Any other address gives the whole country.
std::string derive_location(std::optional<std::string_view> address);

}  // namespace korvalune
