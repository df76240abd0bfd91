#pragma once

#include <string>
#include <string_view>

#include "base/time.h"

namespace korvalune {

/// The longest name of a file or folder that file systems take.
inline constexpr size_t max_file_name_bytes = 255;

/// Turns the nine characters that some file system forbids into hyphens, drops control characters, and trims.
/// May leave nothing.
std::string sanitize_filename_component(std::string_view text);

/// Any text as one file or folder name that is safe on every system: never empty or hidden, and of at most
/// 80 characters and `max_bytes`.
std::string safe_component(std::string_view text, size_t max_bytes = max_file_name_bytes);

/// "{business}-{keyword}-{local time}.png", for a picture that an assistant exports without naming it.
std::string scan_image_file_name(std::string_view business, std::string_view keyword, Instant now);

/// "{business}-report-{local time}.{extension}".
std::string report_file_name(std::string_view business, std::string_view extension, Instant now);

}  // namespace korvalune
