#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvalune {

/// What the "data=!…" fields of a place's address hold.
struct PlaceLink {
    /// As stated, else worked out from the feature id, which is all that a place page's own address has.
    std::optional<std::string> place_id;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

PlaceLink parse_place_link(std::string_view link);

}  // namespace korvalune
