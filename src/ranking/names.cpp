#include "ranking/names.h"

#include "base/text.h"

namespace korvalune {
namespace {

// "&amp;" comes last, so that nothing is decoded twice.
constexpr std::pair<std::string_view, std::string_view> entities[] = {
    {"&lt;", "<"},   {"&gt;", ">"},    {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"},
    {"&#x27;", "'"}, {"&ndash;", "–"}, {"&mdash;", "—"}, {"&amp;", "&"},
};

}  // namespace

std::string decode_named_entities(std::string_view name) {
    std::string decoded(name);
    if (!contains(name, "&")) return decoded;
    for (const auto& [entity, character] : entities) {
        decoded = replace_all(decoded, entity, character);
    }
    return decoded;
}

std::string normalize_name(std::string_view name) {
    std::string kept;
    for (const char32_t character : decode_utf8(to_lower(decode_named_entities(name)))) {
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
