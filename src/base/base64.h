#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace korvalune {

/// The standard alphabet, padded.
std::string encode_base64(std::string_view bytes);
/// Strict: the standard alphabet, exact padding and no white space.
Result<std::string> decode_base64(std::string_view text);

/// "data:<media type>;base64,<bytes>".
std::string data_url(std::string_view media_type, std::string_view bytes);

}  // namespace korvalune
