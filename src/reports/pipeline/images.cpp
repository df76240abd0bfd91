#include "reports/pipeline/images.h"

#include <deque>
#include <mutex>
#include <optional>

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

/// The pictures shrunk last, as a report is rendered again and again with the same two grids: as a full
/// report and a leave-behind, in HTML and PDF, and once more after each change.
class ShrunkPictures {
public:
    std::optional<std::string> find(std::string_view original, int max_width) {
        const std::scoped_lock lock(mutex_);
        for (const Entry& entry : entries_) {
            if (entry.max_width == max_width && entry.original == original) return entry.shrunk;
        }
        return std::nullopt;
    }

    void keep(std::string original, int max_width, std::string shrunk) {
        const std::scoped_lock lock(mutex_);
        if (entries_.size() == capacity) entries_.pop_back();
        entries_.push_front({std::move(original), max_width, std::move(shrunk)});
    }

private:
    /// Two reports' grids and their competitors'.
    static constexpr size_t capacity = 4;

    struct Entry {
        std::string original;
        int max_width;
        std::string shrunk;
    };

    std::mutex mutex_;
    std::deque<Entry> entries_;
};

}  // namespace

Result<std::string> decode_downscale_jpeg(std::string_view bytes) {
    return convert(bytes, "jpeg", stored_width);
}

std::string downscale_png_for_inline(std::string bytes, int max_width) {
    if (!has_png_signature(bytes) || max_width <= 0) return bytes;
    // Shrinking takes longer than the rest of a rendering, and a narrow enough picture comes back from the
    // converter as it went in.
    if (const std::optional<uint32_t> width = png_width(bytes); width && *width <= uint32_t(max_width))
        return bytes;
    static ShrunkPictures shrunk;
    if (std::optional<std::string> known = shrunk.find(bytes, max_width)) return std::move(*known);
    std::string picture = convert(bytes, "png", max_width).value_or(bytes);
    shrunk.keep(std::move(bytes), max_width, picture);
    return picture;
}

}  // namespace korvalune
