#pragma once

#include <string_view>

namespace korvalune {

inline constexpr std::string_view product_name = "Korvalune";
inline constexpr std::string_view product_identifier = "app.korvalune.desktop";
inline constexpr std::string_view product_version = KORVALUNE_VERSION;

}  // namespace korvalune
