#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "base/result.h"

/// Pictures as the bytes of their files. Only the PNG and JPEG decoders ever see them, and only once their
/// dimensions and metadata are known to be within bounds. That happens in a process of its own, which keeps a
/// hostile file, and the dozens of libraries behind libvips, out of the program. For any thread.
namespace korvalune {

inline constexpr std::chrono::seconds image_time_limit{60};

/// A stranger's PNG or JPEG as an upright, opaque JPEG of at most 1280 pixels across. The error is worded to
/// follow the file's name: "is 9000x10px; each side must be at most 8000px".
Result<std::string> decode_downscale_jpeg(std::string_view bytes);

/// How wide a grid picture is put into a report's page.
inline constexpr int inline_grid_width = 1200;

/// A PNG no wider than `max_width`. Whatever cannot be shrunk comes back as it was. The last few pictures
/// shrunk are kept, and asked again come back at once.
std::string downscale_png_for_inline(std::string bytes, int max_width);

}  // namespace korvalune
