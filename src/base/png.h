#pragma once

#include <string_view>

namespace korvalune {

/// Whether the bytes begin as a PNG file does. Nothing else of the image is examined.
constexpr bool has_png_signature(std::string_view bytes) {
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

}  // namespace korvalune
