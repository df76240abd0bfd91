#pragma once

#include <string>
#include <vector>

namespace korvalune::test {

/// A file of one colour, given as RGB or RGBA. `format` is ".png" or ".jpg"; `orientation` is EXIF's.
std::string plain_picture(const char* format, int width, int height,
                          const std::vector<double>& colour = {200, 30, 30}, int orientation = 1);

/// A PNG of noise, which compresses so little that a cut anywhere in it falls inside the image data.
/// With `rows_kept` below `height`, its image data holds only that many of its rows.
std::string noisy_png(int width, int height, int rows_kept = -1);

/// The format, size and first pixel of a file, such as "jpeg 1280x720 255,255,255".
std::string describe_picture(const std::string& bytes);

}  // namespace korvalune::test
