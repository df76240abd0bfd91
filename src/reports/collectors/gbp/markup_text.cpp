#include "reports/collectors/gbp/markup_text.h"

#include <charconv>

#include <re2/re2.h>

#include "base/text.h"
#include "ranking/names.h"

namespace korvalune {
namespace {

const LazyRE2 TAG_RE = {"<[^>]+>"};
const LazyRE2 NUMERIC_ENTITY_RE = {"(&#(?:([0-9]+)|x([0-9a-fA-F]+));)"};

void append_character(std::string& text, const re2::StringPiece& digits, int base) {
    uint32_t number = 0;
    if (std::from_chars(digits.begin(), digits.end(), number, base).ec != std::errc()) return;
    if (number <= 0x10FFFF && (number < 0xD800 || number > 0xDFFF)) append_utf8(text, number);
}

std::string decode_numeric_entities(std::string_view text) {
    std::string decoded;
    re2::StringPiece rest(text.data(), text.size());
    re2::StringPiece entity, decimal, hexadecimal;
    for (const char* start = rest.data();
         RE2::FindAndConsume(&rest, *NUMERIC_ENTITY_RE, &entity, &decimal, &hexadecimal);
         start = rest.data()) {
        decoded.append(start, entity.data());
        decimal.empty() ? append_character(decoded, hexadecimal, 16) : append_character(decoded, decimal, 10);
    }
    return decoded.append(rest.data(), rest.size());
}

}  // namespace

std::string decode_entities(std::string_view text) {
    // A browser writes every no-break space as "&nbsp;".
    return decode_named_entities(replace_all(decode_numeric_entities(text), "&nbsp;", "\u00A0"));
}

std::string clean_text(std::string_view markup) {
    std::string text(markup);
    RE2::GlobalReplace(&text, *TAG_RE, "");
    return join(split_words(decode_entities(text)), " ");
}

}  // namespace korvalune
