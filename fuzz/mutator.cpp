/*
 * Makes random choices and turns them into damaged bytes, odd texts and changed JSON. Everything
 * random goes through below(), which takes a number from the generator or from the replayed bytes
 * and writes it down in choices_; a choice made by other means would be lost on replay. damage()
 * repeats edit() on bytes, and distort() repeats change_one_value() on JSON, which in turn calls
 * damage() for some texts.
 */
#include "mutator.h"

#include "base/text.h"

namespace korvalune::test {
namespace {

using namespace std::string_view_literals;

// clang-format off
constexpr std::string_view numbers[] = {
    "0", "-0.0", "1", "-1", "0.5", "2", "3", "20", "21", "90", "-180", "255", "256", "65536", "2147483647",
    "-2147483648", "4294967295", "9223372036854775807", "-9223372036854775808", "18446744073709551615",
    "1e-320", "1e19", "1.7e308", "-1.7e308"};

// The first entry needs its sv suffix: taken as a plain C string, it would end at the zero byte
// and be empty.
constexpr std::string_view fragments[] = {
    "\0"sv, " ", "\t", "\r\n", "\"", "'", "\\", "/", "//", "..", "../", ".", ",", ":", ";", "@", "#", "?", "=", "*",
    "%", "%00", "%2e", "%2F", "%ff", "&", "&#", "&#x110000;", "&#xD800;", "&amp", "<", ">", "</", "<!--",
    "<script>", "<svg>", "<table>", "<template>", "<![CDATA[", "[", "]", "(", ")", "{", "}", "{}", "{{", "!", "-",
    "\\u0000", "\\ud800", "nan", "inf", "1e999", "0x", "xn--", "é", "İ", "ß", "·", "。", "／", "𝒳", "\u00a0",
    "\u200b", "\ufeff", "\xff", "\xc3", "\xed\xa0\x80", "0000-01-01T00:00:00Z", "9999-12-31T23:59:60-23:59"};
// clang-format on

constexpr size_t max_bytes = 1 << 20;

}  // namespace

// The limit must be at least 1, as the choice is a remainder by it. A limit of 1 takes no bytes,
// one of 256 takes one and one of 257 takes two.
size_t Mutator::below(size_t limit) {
    // As many bytes as the largest choice needs, least significant first.
    size_t width = 0;
    for (size_t left = limit - 1; left > 0; left >>= 8)
        ++width;
    uint64_t chosen = 0;
    if (!random_ && replayed_.empty()) random_.emplace(fingerprint(choices_));
    if (random_) {
        chosen = (*random_)() % limit;
    } else {
        for (size_t index = 0; index < width && index < replayed_.size(); ++index) {
            chosen |= uint64_t{static_cast<unsigned char>(replayed_[index])} << (8 * index);
        }
        replayed_.remove_prefix(std::min(width, replayed_.size()));
        chosen %= limit;
    }
    // Written after the remainder is taken, so that a replay gives the same number: with a limit
    // of 200, a byte of 250 becomes 50, and 50 is kept.
    for (size_t index = 0; index < width; ++index)
        choices_ += static_cast<char>(chosen >> (8 * index));
    return chosen;
}

std::string Mutator::damage(std::string bytes, std::string_view other) {
    do {
        edit(bytes, other);
    } while (!one_in(3) && bytes.size() < max_bytes);
    return bytes;
}

void Mutator::edit(std::string& bytes, std::string_view other) {
    // One past the last byte is allowed, so that an edit can append, and empty bytes still give a
    // valid place.
    const size_t at = below(bytes.size() + 1);
    const size_t length = below(one_in(4) ? 200 : 8);
    switch (below(8)) {
        case 0:
            bytes.replace(at, 1, 1, static_cast<char>(below(256)));
            break;
        case 1:
            bytes.erase(at, one_in(8) ? bytes.npos : length);
            break;
        case 2:
            bytes.insert(at, other.substr(below(other.size() + 1), length));
            break;
        case 3:
            bytes.insert(at, join(std::vector(below(one_in(20) ? 3000 : 5), bytes.substr(at, length)), ""));
            break;
        case 4:
            if (const size_t number = bytes.find_first_of("0123456789", at); number != bytes.npos) {
                // The whole number goes, fraction included, but not its sign: "-31.9" may become
                // "-65536". Where it runs to the end, the count is huge and replace() stops at the
                // end.
                bytes.replace(number, bytes.find_first_not_of("0123456789.", number) - number, pick(numbers));
            }
            break;
        default:
            bytes.replace(at, one_in(2) ? 0 : length, pick(fragments));
    }
}

std::string Mutator::odd_text() {
    std::string text;
    while (!one_in(3)) {
        text += one_in(4) ? pick(numbers) : pick(fragments);
    }
    return repair_utf8(one_in(10) ? join(std::vector(below(500), text), "") : text);
}

Json Mutator::odd_number() {
    // Each entry of the table must be a valid JSON number, or value() throws.
    return Json::parse(pick(numbers)).value();
}

Json Mutator::distort(Json value) {
    do {
        value = change_one_value(std::move(value));
    } while (!one_in(3));
    return value;
}

Json Mutator::change_one_value(Json value) {
    if (one_in(40))
        return pick(Json::Array{{}, true, odd_number(), odd_text(), Json::array(), Json::object()});
    if (const auto text = value.as_text()) {
        return one_in(2) ? odd_text() : repair_utf8(damage(std::string(*text), *text));
    }
    if (const auto truth = value.as_bool()) return !*truth;

    if (!value.members().empty()) {
        const auto [key, member] = pick(value.members());
        if (one_in(20)) {
            value.erase(key);
        } else {
            value.set(key, change_one_value(member));
        }
        return value;
    }
    if (Json::Array items = value.items(); !items.empty()) {
        if (one_in(5)) items.resize(below(30), Json(items.back()));
        // The resize may have left nothing, and below() cannot choose among no items.
        if (items.empty()) return items;
        Json& item = items[below(items.size())];
        item = change_one_value(item);
        return items;
    }
    // Numbers end up here, and so do empty objects and arrays.
    return odd_number();
}

}  // namespace korvalune::test
