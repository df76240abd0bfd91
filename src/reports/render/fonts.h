#pragma once

#include <string>

namespace korvalune {

/// The @font-face rules of the three report fonts, with the font files inside. Made once.
const std::string& fonts_css();

}  // namespace korvalune
