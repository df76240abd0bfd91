#include "ranking/names.h"

#include <algorithm>

#include "base/text.h"

namespace korvalune {
namespace {

constexpr std::pair<std::string_view, std::string_view> entities[] = {
    {"&lt;", "<"},   {"&gt;", ">"},    {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"},
    {"&#x27;", "'"}, {"&ndash;", "–"}, {"&mdash;", "—"}, {"&amp;", "&"},
};

bool is_ascii_white_space(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

/// What `normalize_name` makes of a name in ASCII, without the detour through Unicode; none for another name.
std::optional<std::string> normalize_ascii_name(std::string_view name) {
    std::string normalized;
    bool is_between_words = false;
    for (const char character : name) {
        if (static_cast<unsigned char>(character) >= 0x80) return std::nullopt;
        const bool is_upper = character >= 'A' && character <= 'Z';
        if (is_upper || (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9')) {
            if (is_between_words && !normalized.empty()) normalized += ' ';
            normalized += is_upper ? static_cast<char>(character - 'A' + 'a') : character;
            is_between_words = false;
        } else if (is_ascii_white_space(character)) {
            is_between_words = true;
        }
    }
    return normalized;
}

}  // namespace

std::string decode_named_entities(std::string_view name) {
    std::string decoded;
    // In one pass, so that what an entity stands for is never read as part of another.
    for (size_t ampersand = name.find('&'); ampersand != name.npos; ampersand = name.find('&')) {
        decoded += name.substr(0, ampersand);
        name.remove_prefix(ampersand);
        const auto entity =
            std::ranges::find_if(entities, [&](const auto& each) { return name.starts_with(each.first); });
        const bool is_known = entity != std::end(entities);
        decoded += is_known ? entity->second : "&";
        name.remove_prefix(is_known ? entity->first.size() : 1);
    }
    decoded += name;
    return decoded;
}

std::string normalize_name(std::string_view name) {
    const std::string decoded = decode_named_entities(name);
    if (std::optional<std::string> normalized = normalize_ascii_name(decoded)) return std::move(*normalized);
    std::string kept;
    for (const char32_t character : decode_utf8(to_lower(decoded))) {
        if (is_letter_or_digit(character) || is_white_space(character)) append_utf8(kept, character);
    }
    return join(split_words(kept), " ");
}

std::string name_key(std::string_view name) {
    std::string normalized = normalize_name(name);
    return normalized.empty() ? std::string(trim(name)) : normalized;
}

bool names_match(std::string_view left, std::string_view right) {
    const std::string key = name_key(left);
    return !key.empty() && key == name_key(right);
}

std::optional<size_t> find_position(const std::vector<BusinessResult>& listings, std::string_view name) {
    for (size_t index = 0; index < listings.size(); ++index) {
        if (names_match(listings[index].name, name)) return index + 1;
    }
    return std::nullopt;
}

}  // namespace korvalune
