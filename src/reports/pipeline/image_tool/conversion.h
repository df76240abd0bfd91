#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

/// What `korvalune-image` does, with libvips, once `start_conversion` has succeeded. Only the PNG and JPEG
/// decoders see the bytes, and only once the picture's dimensions and metadata are known to be within bounds.
/// The errors are worded to follow the file's name.
namespace korvalune {

/// Starts libvips for this process, with its cache off: each picture is converted once. False when it cannot.
bool start_conversion(const char* program);

/// An upright, opaque JPEG of at most `max_width` pixels across.
Result<std::string> convert_to_jpeg(std::string_view bytes, int max_width);

/// A PNG no wider than `max_width`: the bytes as they came when they are narrow enough already.
Result<std::string> convert_to_png(std::string_view bytes, int max_width);

}  // namespace korvalune
