#include "reports/pipeline/image_tool/conversion.h"

#include <clocale>
#include <memory>
#include <mutex>
#include <vector>

#include <vips/vips8>

#include "base/png.h"
#include "base/text.h"

namespace korvalune {
namespace {

using vips::VImage;

constexpr int max_side = 8000;
constexpr int64_t max_pixels = 32'000'000;
constexpr int jpeg_quality = 82;
constexpr size_t max_metadata_chunk = 65'536;
constexpr size_t max_metadata_total = 262'144;

/// These chunks are compressed, and a decoder inflates them before anything else.
Result<> scan_png_ancillary_chunks(std::string_view bytes) {
    if (!has_png_signature(bytes)) return {};
    constexpr size_t framing = 12;  // Length, type and checksum.
    size_t total = 0;
    for (bytes.remove_prefix(8); bytes.size() >= framing;) {
        size_t length = 0;
        for (const unsigned char byte : bytes.substr(0, 4)) {
            length = length << 8 | byte;
        }
        const std::string_view type = bytes.substr(4, 4);
        if (type == "IEND" || length > bytes.size() - framing) break;
        if ((type == "iCCP" || type == "zTXt" || type == "iTXt") &&
            (length > max_metadata_chunk || (total += length) > max_metadata_total)) {
            return fail(
                "carries oversized iCCP/zTXt/iTXt metadata (over {} bytes in one chunk or {} "
                "bytes combined); strip the embedded color profile and text metadata and retry",
                max_metadata_chunk, max_metadata_total);
        }
        bytes.remove_prefix(length + framing);
    }
    return {};
}

/// libvips does not fail on a stream that ends early or is corrupt inside: it warns of what the decoder
/// said, warns once more that a tile could not be made, and fills that tile with black. Once
/// `start_conversion` has run, its warnings on the picture being converted are kept, so that such a picture
/// is refused with the decoder's own reason.
class DecoderWarnings;
DecoderWarnings& decoder_warnings();

class DecoderWarnings {
public:
    void listen() { g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, &DecoderWarnings::keep, nullptr); }

    /// Before each picture: what was said of another is nothing to this one.
    void clear() {
        const std::scoped_lock lock(mutex_);
        messages_.clear();
    }

    /// Why part of the picture could not be decoded: the warning before the first lost tile. None while no
    /// tile was lost.
    std::optional<std::string> loss() const {
        const std::scoped_lock lock(mutex_);
        for (size_t at = 0; at < messages_.size(); ++at) {
            if (messages_[at].starts_with(lost_tile)) return messages_[at == 0 ? at : at - 1];
        }
        return std::nullopt;
    }

    std::optional<std::string> last() const {
        const std::scoped_lock lock(mutex_);
        return messages_.empty() ? std::nullopt : std::optional(messages_.back());
    }

private:
    /// The tool speaks C, so this is not translated.
    static constexpr std::string_view lost_tile = "error in tile";

    /// Reaches the record through its function rather than glib's pointer, so that whichever thread warns
    /// is seen to come after the record was made.
    static void keep(const char*, GLogLevelFlags, const char* message, void*) {
        DecoderWarnings& warnings = decoder_warnings();
        const std::scoped_lock lock(warnings.mutex_);
        warnings.messages_.emplace_back(trim(message != nullptr ? message : ""));
    }

    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
};

DecoderWarnings& decoder_warnings() {
    // Never destroyed: libvips's worker threads may still warn while the program exits.
    static DecoderWarnings& warnings = *new DecoderWarnings;
    return warnings;
}

/// Refuses a picture of which a part could not be decoded, in the decoder's words.
Result<> refuse_lost_pixels() {
    if (const std::optional<std::string> loss = decoder_warnings().loss())
        return fail("is not a decodable PNG or JPEG image: {}", *loss);
    return {};
}

/// Runs work that uses libvips; what that throws becomes the error.
template <class Work>
auto with_vips(Work work) -> Result<decltype(work())> {
    try {
        vips_error_clear();
        return work();
    } catch (const vips::VError& error) {
        const std::string_view reason = split(trim(error.what()), "\n").front();
        if (!reason.empty()) return fail(std::string(reason));
        return fail(decoder_warnings().last().value_or("the decoder stopped without saying why"));
    }
}

/// Reads only the header; pixels are decoded when they are needed, from `bytes`.
Result<VImage> open_within_bounds(std::string_view bytes) {
    decoder_warnings().clear();
    TRY(scan_png_ancillary_chunks(bytes));
    const auto load = [&] {
        // The loaders are named, since libvips would also sniff out SVG, PDF and more.
        const vips::VSource source(vips_source_new_from_memory(bytes.data(), bytes.size()));
        vips::VOption* const options =
            VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR)->set("memory", true);
        return has_png_signature(bytes) ? VImage::pngload_source(source, options)
                                        : VImage::jpegload_source(source, options);
    };
    const VImage image = TRY(explain(with_vips(load), "is not a decodable PNG or JPEG image: {}"));

    const int64_t width = image.width();
    const int64_t height = image.height();
    if (width > max_side || height > max_side)
        return fail("is {}x{}px; each side must be at most {}px", width, height, max_side);
    if (width * height > max_pixels) {
        return fail("is {}x{}px ({} pixels); images must stay under {} pixels in total", width, height,
                    width * height, max_pixels);
    }
    return image;
}

VImage flatten_alpha_to_white(const VImage& image) {
    const VImage rgb = image.colourspace(VIPS_INTERPRETATION_sRGB);
    return rgb.has_alpha() ? rgb.flatten(VImage::option()->set("background", std::vector<double>(3, 255)))
                           : rgb;
}

VImage no_wider_than(const VImage& image, int width) {
    if (image.width() <= width) return image;
    const double height = std::max(1, image.height() * width / image.width());
    return image.resize(
        static_cast<double>(width) / image.width(),
        VImage::option()->set("vscale", height / image.height())->set("kernel", VIPS_KERNEL_LANCZOS3));
}

std::string encode(const VImage& image, const char* format, vips::VOption* options) {
    void* data = nullptr;
    size_t size = 0;
    image.write_to_buffer(format, &data, &size, options->set("strip", true));
    const std::unique_ptr<void, decltype(&g_free)> owner(data, g_free);
    return {static_cast<const char*>(data), size};
}

}  // namespace

bool start_conversion(const char* program) {
    if (VIPS_INIT(program) != 0) return false;
    // The decoder's reasons are read, and shown, in English.
    std::setlocale(LC_ALL, "C");
    decoder_warnings().listen();
    vips_cache_set_max(0);
    return true;
}

Result<std::string> convert_to_jpeg(std::string_view bytes, int max_width) {
    const VImage source = TRY(open_within_bounds(bytes));
    const auto normalise = [&] {
        return no_wider_than(flatten_alpha_to_white(source.autorot()), max_width).copy_memory();
    };
    const VImage picture = TRY(explain(with_vips(normalise), "is not a decodable PNG or JPEG image: {}"));
    TRY(refuse_lost_pixels());
    const auto to_jpeg = [&] { return encode(picture, ".jpg", VImage::option()->set("Q", jpeg_quality)); };
    return explain(with_vips(to_jpeg), "could not be re-encoded as JPEG: {}");
}

Result<std::string> convert_to_png(std::string_view bytes, int max_width) {
    const VImage source = TRY(open_within_bounds(bytes));
    if (source.width() <= max_width) return std::string(bytes);
    std::string picture = TRY(with_vips([&] {
        return encode(no_wider_than(source, max_width), ".png",
                      VImage::option()->set("filter", VIPS_FOREIGN_PNG_FILTER_ALL)->set("compression", 3));
    }));
    TRY(refuse_lost_pixels());
    return picture;
}

}  // namespace korvalune
