/*
 * Makes image files in memory with libvips and sums up encoded ones in a line. A PNG with too few
 * rows is made by encoding a shorter image and then rewriting the height in its header.
 */
#include "support/pictures.h"

#include <fmt/format.h>
#include <vips/vips8>

#include "base/png.h"

namespace korvalune::test {

using vips::VImage;

std::string plain_picture(const char* format, int width, int height, const std::vector<double>& colour,
                          int orientation) {
    if (VIPS_INIT("tests") != 0) throw vips::VError();
    // The black image lends its size and pixel format, while the number of values in the colour
    // sets the bands: a fourth one becomes alpha.
    VImage image = VImage::black(width, height)
                       .new_from_image(colour)
                       .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    // Only metadata: the pixels are not turned, and width and height stay as given.
    image.set(VIPS_META_ORIENTATION, orientation);
    void* data = nullptr;
    size_t size = 0;
    image.write_to_buffer(format, &data, &size);
    std::string bytes(static_cast<const char*>(data), size);
    g_free(data);
    return bytes;
}

namespace {

uint32_t crc32_of(std::string_view bytes) {
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit.
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// Overwrites four existing bytes, the highest first: 720 is 0x2D0 and becomes 00 00 02 D0.
void put_big_endian(std::string& bytes, size_t at, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8, ++at) {
        bytes[at] = static_cast<char>(value >> shift);
    }
}

}  // namespace

std::string noisy_png(int width, int height, int rows_kept) {
    if (VIPS_INIT("tests") != 0) throw vips::VError();
    // With a height of 80 and 20 rows kept, 20 rows are encoded and the header then claims 80.
    const int rows = rows_kept < 0 ? height : rows_kept;
    const VImage noise = VImage::gaussnoise(width, rows, VImage::option()->set("sigma", 80))
                             .cast(VIPS_FORMAT_UCHAR)
                             .bandjoin({VImage::gaussnoise(width, rows).cast(VIPS_FORMAT_UCHAR),
                                        VImage::gaussnoise(width, rows).cast(VIPS_FORMAT_UCHAR)})
                             .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    void* data = nullptr;
    size_t size = 0;
    noise.write_to_buffer(".png", &data, &size);
    std::string bytes(static_cast<const char*>(data), size);
    g_free(data);
    // The header's height, and its checksum, which covers its type and its data.
    constexpr size_t height_at = 20;
    constexpr size_t header_type_at = 12;
    // The type is at 12 to 15 and its 13 bytes of data at 16 to 28, so the checksum covers 29 - 12
    // = 17 bytes and is stored from 29 on.
    constexpr size_t header_end = 29;
    put_big_endian(bytes, height_at, static_cast<uint32_t>(height));
    // Comes after the new height is in place, since the checksum covers it.
    put_big_endian(bytes, header_end,
                   crc32_of(std::string_view(bytes).substr(header_type_at, header_end - header_type_at)));
    return bytes;
}

std::string describe_picture(const std::string& bytes) {
    const VImage image = VImage::new_from_buffer(bytes, "");
    return fmt::format("{} {}x{} {}", has_png_signature(bytes) ? "png" : "jpeg", image.width(),
                       image.height(), fmt::join(image.getpoint(0, 0), ","));
}

}  // namespace korvalune::test
