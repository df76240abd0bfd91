#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvalune {

/// Whether the bytes begin as a PNG file does. Nothing else of the image is examined.
constexpr bool has_png_signature(std::string_view bytes) {
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

/// The width that a PNG file's header states, which its first chunk must hold; none when there is no such
/// header. The pixels are not examined.
constexpr std::optional<uint32_t> png_width(std::string_view bytes) {
    constexpr size_t header_type = 12;
    constexpr size_t width_at = 16;
    if (!has_png_signature(bytes) || bytes.size() < width_at + 4 || bytes.substr(header_type, 4) != "IHDR")
        return std::nullopt;
    uint32_t width = 0;
    for (const char byte : bytes.substr(width_at, 4)) {
        width = width << 8 | static_cast<unsigned char>(byte);
    }
    return width;
}

}  // namespace korvalune
