#pragma once

/// The `source` texts that readers of a stored report recognise, byte for byte.
namespace korvalune {

/// Of a section that was not collected.
inline constexpr char not_assessed_source[] = "not_assessed";

/// Of speed figures that come from a plain request and not from the browser.
inline constexpr char speed_fallback_source[] = "HTTP-level check (site blocked the full browser test)";

}  // namespace korvalune
