#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Texts are UTF-8, and a character is a Unicode scalar value. Every function here is safe on invalid
/// UTF-8, where each broken sequence counts as U+FFFD.
namespace korvalune {

std::u32string decode_utf8(std::string_view text);
void append_utf8(std::string& text, char32_t character);
bool is_valid_utf8(std::string_view bytes);
std::string repair_utf8(std::string_view bytes);
std::string_view without_byte_order_mark(std::string_view text);

bool is_white_space(char32_t character);
bool is_letter(char32_t character);
bool is_letter_or_digit(char32_t character);
bool is_upper_case(char32_t character);
/// Below U+0020, or U+007F to U+009F.
bool is_control(char32_t character);

constexpr bool is_ascii_digit(char32_t c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_ascii_letter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool is_ascii_letter_or_digit(char32_t c) {
    return is_ascii_digit(c) || is_ascii_letter(c);
}

size_t count_characters(std::string_view text);
std::string_view first_characters(std::string_view text, size_t count);
/// The longest start of the text that fits `size` bytes without splitting a character.
std::string_view first_bytes(std::string_view text, size_t size);

/// These remove Unicode white space, and answer a view into their argument.
std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
/// The trimmed text; none when there is no text, or nothing is left of it.
std::optional<std::string> non_blank(std::optional<std::string_view> text);

std::string to_lower(std::string_view text);
/// The characters in lower case without their accents: compatibility-decomposed, so that the likes of
/// ligatures, full-width forms and circled digits are their plain characters, rid of the combining
/// diacritical marks, and composed again, so that other signs (a vowel's, the kana's voicing) keep their
/// characters.
std::u32string lower_unaccented_characters(std::string_view text);
std::string to_upper(std::string_view text);
std::string to_ascii_lower(std::string_view text);
bool equals_ignoring_ascii_case(std::string_view left, std::string_view right);

bool contains(std::string_view text, std::string_view part);
/// A 64-bit FNV-1a hash of the bytes, the same on every system and in every version, so that it may be kept.
uint64_t fingerprint(std::string_view bytes);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
/// Every piece between separators, empty ones included.
std::vector<std::string_view> split(std::string_view text, std::string_view separator);
/// The runs of characters that are not white space.
std::vector<std::string_view> split_words(std::string_view text);
/// The runs of letters and digits, in lower case.
std::vector<std::string> lower_case_words(std::string_view text);

template <class Texts>
std::string join(const Texts& pieces, std::string_view separator) {
    std::string joined;
    std::string_view before;
    for (const auto& piece : pieces) {
        joined.append(before).append(piece);
        before = separator;
    }
    return joined;
}

/// The noun that goes with a count: `one` for exactly 1, else `many`, which is `one` and "s" unless given.
std::string noun_for(double count, std::string_view one, std::string_view many = {});

/// A whole number as people read it, its digits in groups of three: "1,234,567".
std::string thousands(int64_t number);

/// The count and its noun: "1 day", "7 days", "0 replies" with the plural "replies", "1,234 reviews".
template <std::integral Count>
std::string counted(Count count, std::string_view one, std::string_view many = {}) {
    return thousands(static_cast<int64_t>(count)) + " " + noun_for(static_cast<double>(count), one, many);
}

}  // namespace korvalune
