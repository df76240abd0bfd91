/*
 * Turns a text into an SVG picture of a QR code: the library encodes the text, `draw_svg` traces
 * the dark modules, and the result becomes a data URL.
 */
#include "reports/render/qr_code.h"

#include <qrcodegen/qrcodegen.hpp>

#include "base/base64.h"

namespace korvalune {
namespace {

using qrcodegen::QrCode;

// The light border on each side that the QR standard asks for; scanners may miss the code without
// it.
constexpr int quiet_modules = 4;
constexpr int least_pixels = 240;
constexpr int best_mask = -1;

std::string draw_svg(const QrCode& code) {
    // One path, because separate squares show hairlines between them in PDF viewers.
    std::string path;
    for (int y = 0; y < code.getSize(); ++y) {
        for (int x = 0; x < code.getSize(); ++x) {
            if (code.getModule(x, y))
                path += fmt::format("M{} {}h1v1h-1z", x + quiet_modules, y + quiet_modules);
        }
    }
    const int modules = code.getSize() + 2 * quiet_modules;
    // Rounded up, so that a module covers whole pixels and the picture is at least `least_pixels`
    // wide: 21 modules and 8 of border make 29, which gives 9 pixels each and 261 in total.
    const int module_pixels = (least_pixels + modules - 1) / modules;
    return fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {1} {1}" )"
        R"(shape-rendering="crispEdges"><rect width="{1}" height="{1}" fill="#FFFFFF"/>)"
        R"(<path fill="#0B0E14" d="{2}"/></svg>)",
        modules * module_pixels, modules, path);
}

}  // namespace

std::optional<std::string> qr_code_data_url(const std::string& text) {
    try {
        // With boosting on, the library would raise the level above M wherever the size allows it.
        // `c_str()` ends the text at its first NUL.
        const QrCode code =
            QrCode::encodeSegments(qrcodegen::QrSegment::makeSegments(text.c_str()), QrCode::Ecc::MEDIUM,
                                   QrCode::MIN_VERSION, QrCode::MAX_VERSION, best_mask, /*boostEcl=*/false);
        return data_url("image/svg+xml", draw_svg(code));
    } catch (const qrcodegen::data_too_long&) {
        return std::nullopt;
    }
}

}  // namespace korvalune
