/*
 * Builds the CSS rules for the report's fonts, with each font file embedded as a data URL, so that
 * a page needs no separate font request.
 */
#include "reports/render/fonts.h"

#include "base/base64.h"
#include "base/text.h"
#include "embedded/report_fonts.h"

namespace korvalune {
namespace {

/// Written without quotation marks, so that it passes the templates' escaping unchanged.
std::string font_face(std::string_view family, std::string_view weights, std::string_view file) {
    // In a format string, doubled braces print as single ones.
    return fmt::format(
        "@font-face {{ font-family: {}; font-style: normal; font-weight: {}; font-display: swap; "
        "src: url({}) format(woff2); }}",
        family, weights, data_url("font/woff2", report_fonts().at(file)));
}

}  // namespace

const std::string& fonts_css() {
    // Built on the first call; later calls skip the encoding, and the returned reference stays
    // valid until the program exits.
    static const std::string css =
        join(std::vector{font_face("Inter", "400 700", "inter.woff2"),
                         font_face("Plus Jakarta Sans", "700 800", "plus-jakarta-sans.woff2"),
                         font_face("Outfit", "600", "outfit.woff2")},
             "\n  ");
    return css;
}

}  // namespace korvalune
