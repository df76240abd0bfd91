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

/// Words of letters and digits divided by single spaces. White space ends a word; an ampersand is the word
/// "and", as names are written either way; a combining mark or any other character is left out, and a word
/// goes on across it.
class Words {
public:
    void add(char32_t character, bool is_white_space, bool is_letter_or_digit) {
        if (is_white_space) {
            is_between_ = true;
        } else if (character == '&') {
            is_between_ = true;
            add_letters("and");
            is_between_ = true;
        } else if (is_letter_or_digit) {
            if (is_between_ && !text_.empty()) text_ += ' ';
            is_between_ = false;
            if (character < 0x80) {
                text_ += static_cast<char>(character);
            } else {
                append_utf8(text_, character);
            }
        }
    }

    std::string take() && { return std::move(text_); }

private:
    void add_letters(std::string_view letters) {
        for (const char letter : letters) {
            add(static_cast<char32_t>(letter), false, true);
        }
    }

    std::string text_;
    bool is_between_ = false;
};

/// What `normalize_name` makes of a name in ASCII, without the detour through Unicode; none for another name.
std::optional<std::string> normalize_ascii_name(std::string_view name) {
    Words words;
    for (const char character : name) {
        if (static_cast<unsigned char>(character) >= 0x80) return std::nullopt;
        const char lower =
            character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
        words.add(static_cast<char32_t>(lower), is_ascii_white_space(lower), is_ascii_letter_or_digit(lower));
    }
    return std::move(words).take();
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
    // Without its accents, "Nàder" is "nader".
    Words words;
    for (const char32_t character : lower_unaccented_characters(decoded)) {
        const bool is_space = is_white_space(character);
        words.add(character, is_space, !is_space && is_letter_or_digit(character));
    }
    return std::move(words).take();
}

std::string name_key(std::string_view name) {
    std::string normalized = normalize_name(name);
    return normalized.empty() ? std::string(trim(name)) : normalized;
}

const std::string& NameKeys::of(std::string_view name) {
    if (const auto known = keys_.find(name); known != keys_.end()) return known->second;
    return keys_.emplace(std::string(name), name_key(name)).first->second;
}

bool names_match(std::string_view left, std::string_view right) {
    const std::string key = name_key(left);
    return !key.empty() && key == name_key(right);
}

bool names_begin_alike(std::string_view left, std::string_view right) {
    std::string shorter = normalize_name(left);
    std::string longer = normalize_name(right);
    if (shorter.empty() || longer.empty()) return names_match(left, right);
    if (shorter.size() > longer.size()) std::swap(shorter, longer);
    return longer.starts_with(shorter) && (longer.size() == shorter.size() || longer[shorter.size()] == ' ');
}

std::optional<size_t> find_position(const std::vector<BusinessResult>& listings, std::string_view name) {
    for (size_t index = 0; index < listings.size(); ++index) {
        if (names_match(listings[index].name, name)) return index + 1;
    }
    return std::nullopt;
}

}  // namespace korvalune
