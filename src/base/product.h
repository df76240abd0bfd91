#pragma once

#include <string>
#include <string_view>

namespace korvalune {

inline constexpr std::string_view product_name = "Korvalune";
inline constexpr std::string_view product_identifier = "app.korvalune.desktop";
inline constexpr std::string_view product_version = KORVALUNE_VERSION;

/// How the program names itself to the sites that it reads: "Korvalune/1.0.0".
inline std::string product_user_agent() {
    return std::string(product_name) + "/" + std::string(product_version);
}

}  // namespace korvalune
