#pragma once

#include <optional>
#include <string>

namespace korvalune {

/// The text as a QR code of error-correction level M, in an SVG data URL. None when no QR code can hold it.
std::optional<std::string> qr_code_data_url(const std::string& text);

}  // namespace korvalune
