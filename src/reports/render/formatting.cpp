/*
 * Turns dates, numbers, distances and free text into the wording a report prints. The functions
 * keep no state, and the cutting of text goes through character-based helpers, so that a
 * multi-byte character is not split.
 */
#include "reports/render/formatting.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <cctz/time_zone.h>

#include "base/base64.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/time.h"

namespace korvalune {
namespace {

constexpr double meters_per_mile = 1609.344;
constexpr double meters_per_foot = 0.3048;

/// One decimal, none when it is zero.
std::string trimmed_fmt1(double number) {
    // Looks at the rounded text, not the number, so 0.97 becomes "1.0" and then "1".
    std::string text = fmt1(number);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

// True for the "J" of "J. Smith" and for the "g" of "e.g.", whose neighbour is a full stop.
// Testing for index 1 first avoids reading before the start of the text.
bool follows_single_letter(std::u32string_view text, size_t index) {
    return index >= 1 && is_letter(text[index - 1]) && (index == 1 || !is_letter(text[index - 2]));
}

bool ends_sentence(std::u32string_view text, size_t index) {
    const char32_t mark = text[index];
    if (mark != '.' && mark != '!' && mark != '?') return false;
    if (mark == '.' && follows_single_letter(text, index)) return false;

    size_t next = index + 1;
    while (next < text.size() && is_white_space(text[next])) {
        ++next;
    }
    // A mark in mid-text needs white space and then a capital after it. "3.5" has no space and
    // "approx. 5" no capital, so neither ends a sentence.
    return next == text.size() || (next > index + 1 && is_upper_case(text[next]));
}

}  // namespace

std::string display_date(std::string_view text) {
    constexpr std::string_view months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Cutting the time off keeps the date in its own offset: "2025-03-07T23:30:00-05:00" stays 7
    // March, though it is already the 8th in UTC.
    const std::string date(parse_rfc3339(text) ? text.substr(0, std::string_view("YYYY-MM-DD").size())
                                               : text);
    cctz::time_point<cctz::seconds> midnight;
    if (!cctz::parse("%Y-%m-%d", date, cctz::utc_time_zone(), &midnight)) return std::string(text);
    // Parsing and converting both use UTC, so the day comes back unshifted.
    const cctz::civil_second day = cctz::convert(midnight, cctz::utc_time_zone());
    return fmt::format("{} {} {:04}", day.day(), months[day.month() - 1], day.year());
}

std::string fmt1(double number) {
    return fmt::format("{:.1f}", number);
}

std::string fmt_int(double number) {
    return fmt::format("{:.0f}", number);
}

std::string fmt_count(double number) {
    // `llround` takes a tie away from zero, so 2.5 gives 3 where `fmt_int` gives 2.
    return thousands(std::llround(number));
}

std::string with_article(std::string_view noun) {
    const std::string lower = to_ascii_lower(noun);
    const auto is_upper = [](char letter) { return letter >= 'A' && letter <= 'Z'; };
    bool takes_an = false;
    // Two leading capitals mark an abbreviation, which must be tested before the vowel rules:
    // "HVAC" takes "an" although it starts with a consonant.
    if (noun.size() > 1 && is_upper(noun[0]) && is_upper(noun[1])) {
        // An abbreviation is said letter by letter.
        takes_an = std::string_view("AEFHILMNORSX").find(noun[0]) != std::string_view::npos;
    } else if (!lower.empty() && std::string_view("aeio").find(lower[0]) != std::string_view::npos) {
        takes_an = true;
    } else if (lower.starts_with("u")) {
        // "A university", "a used car dealer", "a urologist": those begin with the sound of "you".
        takes_an = !std::ranges::any_of(std::array{"uni", "use", "usu", "uro", "ute"},
                                        [&](const char* start) { return lower.starts_with(start); });
    }
    return fmt::format("{} {}", takes_an ? "an" : "a", noun);
}

std::string approximate_distance(double meters, bool imperial) {
    if (imperial) {
        const double miles = meters / meters_per_mile;
        // Feet are rounded to tens: 100 m is 328 ft and reads "330 ft".
        if (miles < 0.1) return fmt_int(std::round(meters / meters_per_foot / 10) * 10) + " ft";
        const std::string number = trimmed_fmt1(miles);
        // Compares the printed number, so 1.02 miles is also "1 mile".
        return number == "1" ? "1 mile" : number + " miles";
    }
    const double rounded = std::round(meters / 10) * 10;
    // The rounded value chooses the unit, so 996 m reads "1 km" and not "1000 m".
    return rounded < 1000 ? fmt_int(rounded) + " m" : trimmed_fmt1(meters / 1000) + " km";
}

std::string truncate(std::string_view text, size_t limit) {
    const std::string_view kept = first_characters(text, limit);
    // Fewer bytes kept than given means that something was cut. The ellipsis comes on top of the
    // limit.
    return fmt::format("{}{}", kept, kept.size() < text.size() ? "…" : "");
}

std::string first_sentence(std::string_view text) {
    text = trim(text);
    const std::u32string characters = decode_utf8(text);
    size_t last = 0;
    while (last < characters.size() && !ends_sentence(characters, last)) {
        ++last;
    }
    // `last` is the index of the closing mark, so one more character keeps that mark.
    return std::string(first_characters(text, last + 1));
}

std::vector<std::string> non_blank_texts(const std::vector<std::string>& texts) {
    std::vector<std::string> kept;
    for (const std::string& text : texts) {
        if (auto trimmed = non_blank(text)) kept.push_back(std::move(*trimmed));
    }
    return kept;
}

std::optional<std::vector<std::string>> copy_lines(const std::optional<std::string>& text) {
    if (!non_blank(text)) return std::nullopt;
    const std::vector<std::string_view> lines = split(*text, "\n");
    return non_blank_texts(std::vector<std::string>(lines.begin(), lines.end()));
}

std::string png_data_url(std::string_view bytes) {
    // Only the JPEG signature is tested; all other bytes are labelled PNG.
    return data_url(bytes.starts_with("\xFF\xD8\xFF") ? "image/jpeg" : "image/png", bytes);
}

std::optional<uint16_t> detail_status_code(std::string_view detail) {
    constexpr std::string_view marker = "status ";
    const size_t found = detail.rfind(marker);
    if (found == detail.npos) return std::nullopt;
    const std::string_view rest = trim(detail.substr(found + marker.size()));
    // Keeps the leading digits only, so "status 403: blocked" gives 403.
    return parse_number<uint16_t>(rest.substr(0, rest.find_first_not_of("0123456789")));
}

}  // namespace korvalune
