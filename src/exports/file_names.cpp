/*
 * Turns free text into names for files and folders. safe_component makes one folder or file name
 * by collapsing blanks, replacing characters, trimming, cutting and finally dodging device names,
 * while dated_file_name puts a local time behind a shortened stem. Both build on
 * sanitize_filename_component, which may leave nothing, so each route has a fallback word.
 */
#include "exports/file_names.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune {
namespace {

constexpr std::u32string_view forbidden_characters = UR"(/\:*?"<>|)";
constexpr size_t max_component_characters = 80;
constexpr size_t max_stem_characters = 120;

// Runs before sanitize_filename_component, which drops control characters outright: a line break
// between "a" and "b" thus becomes a space and not "ab".
std::string collapse_blanks(std::string_view text) {
    std::string collapsed;
    for (const char32_t character : decode_utf8(text)) {
        if (!is_white_space(character) && !is_control(character)) {
            append_utf8(collapsed, character);
        } else if (!collapsed.ends_with(' ')) {
            collapsed += ' ';
        }
    }
    return collapsed;
}

std::string_view trim_dots_and_spaces(std::string_view text) {
    // With nothing but dots and spaces both searches give npos: the first then removes the whole
    // text, and in the second npos + 1 wraps to 0, so the result is empty.
    text.remove_prefix(std::min(text.find_first_not_of(". "), text.size()));
    return text.substr(0, text.find_last_not_of(". ") + 1);
}

/// Windows takes these for devices, whatever their extension.
bool is_device_name(std::string_view name) {
    const std::string stem = to_ascii_lower(name.substr(0, name.find('.')));
    const bool is_port = stem.starts_with("com") || stem.starts_with("lpt");
    // "com1" is a port, but "com10" and "company" are not, by their length.
    if (is_port) return stem.size() == 4 && is_ascii_digit(stem.back());
    return stem == "con" || stem == "prn" || stem == "aux" || stem == "nul";
}

std::string component_or(std::string_view text, const char* fallback) {
    return non_blank(sanitize_filename_component(text)).value_or(fallback);
}

std::string dated_file_name(std::string_view stem, std::string_view extension, Instant now) {
    const std::string ending = format_local("-%Y%m%d-%H%M%S.", now).append(extension);
    // The cut falls on the stem, so that the time and extension survive whole. A png ending such
    // as "-20260304-143205.png" takes 20 bytes and leaves 235.
    stem = first_bytes(first_characters(stem, max_stem_characters), max_file_name_bytes - ending.size());
    // A cut can end on a space, hyphen or dot, which would look odd before the ending's own
    // hyphen.
    return std::string(stem.substr(0, stem.find_last_not_of(" -.") + 1)) + ending;
}

}  // namespace

std::string sanitize_filename_component(std::string_view text) {
    std::string name;
    for (const char32_t character : decode_utf8(text)) {
        const bool is_forbidden = forbidden_characters.find(character) != forbidden_characters.npos;
        if (!is_control(character)) append_utf8(name, is_forbidden ? U'-' : character);
    }
    return std::string(trim(name));
}

// max_bytes must be at least 1, because one is subtracted from it. The text is trimmed again after
// the cuts, as they may expose a new dot or space at the end.
std::string safe_component(std::string_view text, size_t max_bytes) {
    const std::string clean = sanitize_filename_component(collapse_blanks(text));
    const std::string_view start = first_characters(trim_dots_and_spaces(clean), max_component_characters);
    // One byte is kept for the underscore.
    const std::string name(trim_dots_and_spaces(first_bytes(start, max_bytes - 1)));
    if (name.empty()) return "Untitled";
    return is_device_name(name) ? name + "_" : name;
}

std::string scan_image_file_name(std::string_view business, std::string_view keyword, Instant now) {
    return dated_file_name(component_or(business, "heatmap") + "-" + component_or(keyword, "scan"), "png",
                           now);
}

std::string report_file_name(std::string_view business, std::string_view extension, Instant now) {
    return dated_file_name(component_or(business, "report") + "-report", extension, now);
}

}  // namespace korvalune
