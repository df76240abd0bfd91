/*
 * Text helpers for UTF-8, with ICU supplying the character properties, case mappings and
 * normalization. The character-wise functions share one decoding step that moves an offset forward
 * and yields U+FFFD for a broken sequence, so they accept any bytes. Functions that return a
 * string_view point into their argument, which has to outlive the result. Case mapping comes in
 * two kinds: the full one goes through ICU's UTF-16 strings, the ASCII one changes single bytes.
 */
#include "base/text.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace korvalune {
namespace {

/// Decodes the character at `offset` and moves past it. Negative for a broken sequence.
UChar32 decode_next(std::string_view text, size_t& offset) {
    UChar32 character = 0;
    // Needs offset below the text's size. It moves forward by at least one byte even on a broken
    // sequence, which is what ends the loops built on it.
    U8_NEXT(text.data(), offset, text.size(), character);
    return character;
}

char32_t next_character(std::string_view text, size_t& offset) {
    const UChar32 character = decode_next(text, offset);
    // After this a broken sequence looks the same as a genuine U+FFFD, so is_valid_utf8 calls
    // decode_next directly.
    return character < 0 ? U'\uFFFD' : static_cast<char32_t>(character);
}

char ascii_lower(char c) {
    // Bytes from 0x80 up pass unchanged, so multi-byte characters stay whole.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

icu::UnicodeString to_icu(std::string_view text) {
    // ICU counts in int32_t, so the text must be shorter than 2 GiB.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string from_icu(const icu::UnicodeString& text) {
    std::string bytes;
    return text.toUTF8String(bytes);
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
    std::u32string characters;
    for (size_t offset = 0; offset < text.size();) {
        characters += next_character(text, offset);
    }
    return characters;
}

void append_utf8(std::string& text, char32_t character) {
    // U8_APPEND_UNSAFE checks nothing, so surrogates and values beyond U+10FFFF have to be
    // replaced first.
    if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = U'\uFFFD';
    char bytes[U8_MAX_LENGTH];
    size_t size = 0;
    U8_APPEND_UNSAFE(bytes, size, character);
    text.append(bytes, size);
}

bool is_valid_utf8(std::string_view bytes) {
    for (size_t offset = 0; offset < bytes.size();) {
        // Most text is ASCII, each byte a character of its own.
        if (static_cast<unsigned char>(bytes[offset]) < 0x80) {
            ++offset;
        } else if (decode_next(bytes, offset) < 0) {
            return false;
        }
    }
    return true;
}

std::string repair_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string text;
    for (size_t offset = 0; offset < bytes.size();) {
        append_utf8(text, next_character(bytes, offset));
    }
    return text;
}

std::string_view without_byte_order_mark(std::string_view text) {
    // Three bytes in UTF-8. Only one mark is removed, even if another follows.
    constexpr std::string_view mark = "\uFEFF";
    return text.starts_with(mark) ? text.substr(mark.size()) : text;
}

bool is_white_space(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}

bool is_letter(char32_t character) {
    return u_isUAlphabetic(static_cast<UChar32>(character));
}

bool is_letter_or_digit(char32_t character) {
    // The mask covers all number categories, not just decimal digits: a Roman numeral sign or a
    // superscript two counts as well.
    return is_letter(character) || (U_GET_GC_MASK(static_cast<UChar32>(character)) & U_GC_N_MASK) != 0;
}

bool is_upper_case(char32_t character) {
    return u_isUUppercase(static_cast<UChar32>(character));
}

bool is_control(char32_t character) {
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

// Counts code points, not what a reader sees as one letter: an e followed by a combining accent
// makes two.
size_t count_characters(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); ++count) {
        next_character(text, offset);
    }
    return count;
}

std::string_view first_characters(std::string_view text, size_t count) {
    size_t offset = 0;
    for (; count > 0 && offset < text.size(); --count) {
        next_character(text, offset);
    }
    return text.substr(0, offset);
}

// Cuts to at most size bytes without splitting a character, by stepping back while the first byte
// left out is a continuation byte. An a followed by a two-byte é, cut to 2, gives only the a. A
// size beyond the end returns the whole text.
std::string_view first_bytes(std::string_view text, size_t size) {
    while (size > 0 && size < text.size() && U8_IS_TRAIL(text[size])) {
        --size;
    }
    return text.substr(0, size);
}

std::string_view trim(std::string_view text) {
    return trim_end(trim_start(text));
}

std::string_view trim_start(std::string_view text) {
    size_t start = 0;
    for (size_t offset = 0; offset < text.size() && is_white_space(next_character(text, offset));) {
        // Runs only after a white space character, so start trails offset by one character at the
        // end. For two spaces and an a, offset ends at 3 but start at 2.
        start = offset;
    }
    return text.substr(start);
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty()) {
        const std::string_view rest = first_bytes(text, text.size() - 1);
        size_t offset = rest.size();
        // The rest ends where the last character should begin. The decoded character must also
        // reach the end of the text: with a space followed by a stray continuation byte it does
        // not, and both are kept.
        if (!is_white_space(next_character(text, offset)) || offset != text.size()) break;
        text = rest;
    }
    return text;
}

// No text, an empty one and one of white space alone all give none. The result is a trimmed copy.
std::optional<std::string> non_blank(std::optional<std::string_view> text) {
    const std::string_view trimmed = trim(text.value_or(""));
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::string to_lower(std::string_view text) {
    return from_icu(to_icu(text).toLower(icu::Locale::getRoot()));
}

namespace {

/// The blocks of combining diacritical marks: accents, which a letter may go without, unlike a sign that
/// writes a vowel or a voicing (Devanagari's, Thai's, the kana's), which makes another word.
bool is_accent(UChar32 character) {
    constexpr std::pair<UChar32, UChar32> blocks[] = {
        {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};
    return std::ranges::any_of(
        blocks, [&](const auto& block) { return character >= block.first && character <= block.second; });
}

// ICU owns both objects, so they must not be deleted. A null pointer means that the normalizer is
// not available.
struct Normalizers {
    const icu::Normalizer2* decomposition = nullptr;
    const icu::Normalizer2* composition = nullptr;
};

/// ICU's own, loaded once; none where ICU cannot load them. Kept in a static of ours, whose first use every
/// thread is seen to wait for, which ICU's lazy loading is not.
const Normalizers& normalizers() {
    static const Normalizers loaded = [] {
        // Each load has its own status, because ICU calls do nothing when handed a failed one: a
        // shared status would let the first failure take the second normalizer along.
        UErrorCode decomposition_status = U_ZERO_ERROR;
        UErrorCode composition_status = U_ZERO_ERROR;
        const icu::Normalizer2* decomposition = icu::Normalizer2::getNFKDInstance(decomposition_status);
        const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(composition_status);
        return Normalizers{U_SUCCESS(decomposition_status) ? decomposition : nullptr,
                           U_SUCCESS(composition_status) ? composition : nullptr};
    }();
    return loaded;
}

}  // namespace

// Decomposes, lower-cases, drops the accents and composes what is left. É becomes E and an accent,
// then e and the accent, then e. The kana が splits into か and its voicing mark, which is no
// accent, and is joined to が again. The compatibility decomposition also turns a full-width A into
// a plain one.
std::u32string lower_unaccented_characters(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto [decomposition, composition] = normalizers();
    if (decomposition == nullptr) status = U_MISSING_RESOURCE_ERROR;
    icu::UnicodeString characters = to_icu(text);
    // Most names are decomposed already, which is quicker to tell than to decompose them again.
    if (U_SUCCESS(status) && !decomposition->isNormalized(characters, status) && U_SUCCESS(status))
        characters = decomposition->normalize(characters, status);
    // What ICU cannot load or decompose is still lower-cased, as it stands.
    if (U_FAILURE(status)) characters = to_icu(text);
    // Comes before the accents are dropped because lower-casing can itself produce one: an
    // undecomposed İ becomes i with a combining dot.
    characters.toLower(icu::Locale::getRoot());
    icu::UnicodeString unaccented;
    for (int32_t offset = 0; offset < characters.length();) {
        const UChar32 character = characters.char32At(offset);
        if (!is_accent(character)) unaccented.append(character);
        // A character outside the basic plane takes two UTF-16 units, and stepping by one would
        // land in the middle of it.
        offset += U16_LENGTH(character);
    }
    // The signs that stay are joined to their characters again, as the kana's voicing marks and Hangul's
    // letters were before.
    status = U_ZERO_ERROR;
    if (composition != nullptr && !composition->isNormalized(unaccented, status) && U_SUCCESS(status))
        unaccented = composition->normalize(unaccented, status);
    std::u32string decoded;
    // UTF-16 never has fewer units than characters, so this is enough room.
    decoded.reserve(static_cast<size_t>(unaccented.length()));
    for (int32_t offset = 0; offset < unaccented.length();) {
        const UChar32 character = unaccented.char32At(offset);
        decoded += static_cast<char32_t>(character);
        offset += U16_LENGTH(character);
    }
    return decoded;
}

std::string to_upper(std::string_view text) {
    // The result can be longer than the text, as ß becomes SS.
    return from_icu(to_icu(text).toUpper(icu::Locale::getRoot()));
}

std::string to_ascii_lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), ascii_lower);
    return lower;
}

bool equals_ignoring_ascii_case(std::string_view left, std::string_view right) {
    // Letters beyond ASCII have to match byte for byte, so É and é differ.
    return std::ranges::equal(left, right, {}, ascii_lower, ascii_lower);
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    // Replaced text is not searched again. An empty from leaves the text as it is, because split
    // then returns it in one piece.
    return join(split(text, from), to);
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // An empty separator would be found at 0 forever, hence the check. There is always at least
    // one piece: "a,,b" gives a, an empty piece and b, and an empty text gives one empty piece.
    for (size_t end = 0; !separator.empty() && (end = text.find(separator)) != text.npos;) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.push_back(text);
    return pieces;
}

std::vector<std::string> lower_case_words(std::string_view text) {
    // The last entry is the word being built, so the list must never be empty inside the loop.
    // Further separators find it still empty and add nothing: "Foo--bar!" gives foo, bar and an
    // empty entry that is dropped at the end.
    std::vector<std::string> words(1);
    for (const char32_t character : decode_utf8(to_lower(text))) {
        if (is_letter_or_digit(character)) {
            append_utf8(words.back(), character);
        } else if (!words.back().empty()) {
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

std::string thousands(int64_t number) {
    std::string text = std::to_string(number);
    const size_t first_digit = number < 0 ? 1 : 0;
    // Works from the right, so that an insertion does not shift the positions still to come. For
    // -1234567 the commas go in at 5 and then at 2, giving -1,234,567. Counting the sign keeps
    // -123 from becoming -,123.
    for (size_t end = text.size(); end > first_digit + 3; end -= 3) {
        text.insert(end - 3, 1, ',');
    }
    return text;
}

std::string noun_for(double count, std::string_view one, std::string_view many) {
    // Only exactly 1 takes the singular, so 0 and 1.5 take the plural.
    if (count == 1) return std::string(one);
    return many.empty() ? std::string(one) + "s" : std::string(many);
}

std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!(text = trim_start(text)).empty()) {
        size_t end = 0;
        for (size_t offset = 0; offset < text.size() && !is_white_space(next_character(text, offset));) {
            // Trails offset, so the white space that ends the loop is not part of the word. After
            // trim_start the first character is never white space, so each round removes at least
            // one byte.
            end = offset;
        }
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

uint64_t fingerprint(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325;
    // The bytes are taken as unsigned char because a signed char would be sign-extended from 0x80
    // up and change the result between platforms. The product wraps modulo 2^64, which is well
    // defined for uint64_t.
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3;
    return hash;
}

}  // namespace korvalune
