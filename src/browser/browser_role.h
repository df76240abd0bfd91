#pragma once

#include <string_view>

namespace korvalune {

/// What tells our two kinds of Chrome apart, from each other and from the user's own.
struct BrowserRole {
    std::string_view label;
    /// A profile folder's name is this and a UUID.
    std::string_view profile_prefix;
    /// A switch that only this kind carries.
    std::string_view marker;
};

/// For scans and report jobs.
inline constexpr BrowserRole scanner_role{"scanner", "korvalune-chromium-", "--js-flags=--expose-gc"};
inline constexpr BrowserRole print_role{"print", "korvalune-print-", "--korvalune-print-browser"};

}  // namespace korvalune
