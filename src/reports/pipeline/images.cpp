#include "reports/pipeline/images.h"

#include <mutex>

#include "base/child_process.h"
#include "base/own_program.h"
#include "base/png.h"

namespace korvalune {
namespace {

constexpr int stored_width = 1280;
constexpr size_t max_answer_bytes = 128 << 20;

Result<std::string> run_converter(std::string_view bytes, const char* format, int max_width) {
    // Taking turns bounds the memory of decoding.
    static std::mutex turn;
    const std::scoped_lock lock(turn);
    const fs::path converter = TRY(own_program()).replace_filename("korvalune-image");
    return run_filter({converter, {format, std::to_string(max_width)}}, bytes, max_answer_bytes,
                      deadline_in(image_time_limit));
}

Result<std::string> convert(std::string_view bytes, const char* format, int max_width) {
    const std::string answer =
        TRY(explain(run_converter(bytes, format, max_width), "could not be read (image converter: {})"));
    if (answer.empty()) return fail("could not be read (image converter: gave no answer)");
    if (answer.front() != '+') return fail(answer.substr(1));
    return answer.substr(1);
}

}  // namespace

Result<std::string> decode_downscale_jpeg(std::string_view bytes) {
    return convert(bytes, "jpeg", stored_width);
}

std::string downscale_png_for_inline(std::string bytes, int max_width) {
    if (!has_png_signature(bytes) || max_width <= 0) return bytes;
    return convert(bytes, "png", max_width).value_or(bytes);
}

}  // namespace korvalune
