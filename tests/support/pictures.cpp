#include "support/pictures.h"

#include <fmt/format.h>
#include <vips/vips8>

#include "base/png.h"

namespace korvalune::test {

using vips::VImage;

std::string plain_picture(const char* format, int width, int height, const std::vector<double>& colour,
                          int orientation) {
    if (VIPS_INIT("tests") != 0) throw vips::VError();
    VImage image = VImage::black(width, height)
                       .new_from_image(colour)
                       .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    image.set(VIPS_META_ORIENTATION, orientation);
    void* data = nullptr;
    size_t size = 0;
    image.write_to_buffer(format, &data, &size);
    std::string bytes(static_cast<const char*>(data), size);
    g_free(data);
    return bytes;
}

std::string describe_picture(const std::string& bytes) {
    const VImage image = VImage::new_from_buffer(bytes, "");
    return fmt::format("{} {}x{} {}", has_png_signature(bytes) ? "png" : "jpeg", image.width(),
                       image.height(), fmt::join(image.getpoint(0, 0), ","));
}

}  // namespace korvalune::test
