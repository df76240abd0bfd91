#include "reports/collectors/gbp/extraction.h"

#include <re2/re2.h>

#include "base/numbers.h"
#include "base/text.h"
#include "reports/collectors/gbp/markup_text.h"
#include "reports/collectors/gbp/panel_words.h"

namespace korvalune {
namespace {

constexpr size_t review_sample_size = 3;
constexpr size_t days_in_week = 7;
constexpr std::string_view review_start = R"(class="jftiEf)";
constexpr std::string_view owner_reply_class = "CDe7pd";
constexpr std::string_view rating_class = "ceNzKf";

// RE2's \s is ASCII only, and labels hold all kinds of spaces.
#define SPACES R"((?:[\s\pZ]|&nbsp;)*)"

const LazyRE2 NAME_RE = {R"re(<h1 class="DUwDvf[^"]*"[^>]*>([\s\S]*?)</h1>)re"};
const LazyRE2 PHONE_TEXT_RE = {
    R"re(data-item-id="phone:tel:[^"]*"[^>]*>[\s\S]{0,600}?Io6YTe[^"]*"[^>]*>([^<]*)<)re"};
const LazyRE2 TEL_HREF_RE = {R"re(href="tel:([^"]+)")re"};
const LazyRE2 ADDRESS_RE = {R"re(data-item-id="address"[^>]*>[\s\S]{0,600}?Io6YTe[^"]*"[^>]*>([^<]*)<)re"};
const LazyRE2 WEBSITE_RE = {R"re(data-item-id="authority"[^>]*href="([^"]+)")re"};
const LazyRE2 CATEGORY_RE = {R"re(jsaction="pane\.[^"]+\.category"[^>]*>([^<]*)<)re"};
const LazyRE2 DESCRIPTION_RE = {R"re(<div class="PYvSYb[^"]*"[^>]*>([\s\S]*?)</div>)re"};
const LazyRE2 REVIEWER_RE = {R"re(class="jftiEf[^"]*"[^>]*aria-label="([^"]*)")re"};
const LazyRE2 REVIEW_TEXT_RE = {R"re(<span class="wiI7pd">([\s\S]*?)</span>)re"};

// The labels of figures are in the panel's language.
const RE2& rating_re() {
    static const RE2 pattern(R"re(class="ceNzKf[^"]*"[^>]*aria-label=")re" SPACES
                             R"re(([0-9]+[.,]?[0-9]*))re" SPACES +
                             any_of_words(star_words(), LetterCase::AsWritten) + SPACES "\"");
    return pattern;
}

/// Thousands are set apart by a comma, a point or a narrow space: "1,807", "1.234", "1 234".
const RE2& review_count_re() {
    static const RE2 pattern(R"re(aria-label="([0-9](?:[0-9.,]|[\s\pZ]|&nbsp;)*?))re" SPACES +
                             any_of_words(review_count_words(), LetterCase::AsWritten) + SPACES "\"");
    return pattern;
}

/// "Monday, 8 am to 5 pm, Copy open hours", "lundi, Ouvert 24h/24, Copier les horaires".
const RE2& hours_re() {
    static const RE2 pattern(R"re(aria-label="()re" + any_of_words(weekday_names(), LetterCase::Ignored) +
                             R"re(), ([^"]*), [^",]*?)re" +
                             any_of_words(copy_hours_words(), LetterCase::Ignored) + R"re([^",]*")re");
    return pattern;
}

/// The offer to claim is a control of its own, whose whole label is the offer: the same words inside a
/// review's text are no such offer. French sets a space before the question mark.
const RE2& claim_offer_re() {
    static const RE2 pattern(R"re((?:>|aria-label="))re" SPACES +
                             any_of_words(claim_offer_words(), LetterCase::Ignored) +
                             SPACES R"re(\??)re" SPACES R"re([<"])re");
    return pattern;
}

/// "About Joe's Pizza", "À propos de Chez Léa".
const RE2& about_tab_re() {
    static const RE2 pattern(R"re(role="tab"[^>]*aria-label=")re" +
                             any_of_words(about_tab_words(), LetterCase::AsWritten));
    return pattern;
}

const RE2& review_stars_re() {
    static const RE2 pattern(R"re(kvMYJc[^>]*aria-label="([0-9]+[.,]?[0-9]*))re" SPACES +
                             any_of_words(star_words(), LetterCase::AsWritten));
    return pattern;
}

#undef SPACES

/// The first group of the first match; empty without one.
std::string captured(const RE2& pattern, std::string_view html) {
    std::string group;
    RE2::PartialMatch(html, pattern, &group);
    return group;
}

std::string captured(const LazyRE2& pattern, std::string_view html) {
    return captured(*pattern, html);
}

std::optional<std::string> shown_text(const LazyRE2& pattern, std::string_view html) {
    return non_blank(clean_text(captured(pattern, html)));
}

std::optional<std::string> link_target(const LazyRE2& pattern, std::string_view html) {
    std::string target = decode_entities(captured(pattern, html));
    return target.empty() ? std::nullopt : std::optional(std::move(target));
}

std::optional<double> star_number(const RE2& pattern, std::string_view html) {
    return parse_number<double>(replace_all(captured(pattern, html), ",", "."));
}

std::optional<int64_t> extract_review_count(std::string_view html) {
    std::string digits;
    for (const char character : captured(review_count_re(), html)) {
        if (is_ascii_digit(character)) digits += character;
    }
    return parse_number<int64_t>(digits);
}

std::optional<std::string> extract_phone(std::string_view html) {
    const std::optional<std::string> shown = shown_text(PHONE_TEXT_RE, html);
    return shown ? shown : link_target(TEL_HREF_RE, html);
}

/// A place page shows the primary category alone, so the page says nothing of any others.
std::optional<std::string> extract_primary_category(re2::StringPiece html) {
    for (std::string markup; RE2::FindAndConsume(&html, *CATEGORY_RE, &markup);) {
        if (std::optional<std::string> category = non_blank(clean_text(markup))) return category;
    }
    return std::nullopt;
}

/// Every line of opening hours that the page shows, in page order.
OpeningHours extract_hour_lines(re2::StringPiece html) {
    OpeningHours hours;
    for (std::string day, text; RE2::FindAndConsume(&html, hours_re(), &day, &text);) {
        text = decode_entities(text);
        for (const std::string_view space : {"\u00A0", "\u2009", "\u202F"}) {
            text = replace_all(text, space, " ");
        }
        // Days are kept by their English names, whatever the panel's language.
        hours.emplace_back(english_weekday(day).value_or(day), text);
    }
    return hours;
}

/// The lines when they cover the whole week. The signed-out view shows today's line alone, which says
/// nothing of the other days.
std::optional<OpeningHours> whole_week(OpeningHours lines) {
    return days_named(lines) == days_in_week ? std::optional(std::move(lines)) : std::nullopt;
}

/// Only the owner can answer a review, so an answer shows that the profile is managed; an offer to claim
/// shows that it is not. A page with neither sign, such as the signed-out view, tells nothing, and neither
/// does one whose signs disagree.
std::optional<bool> extract_claimed(std::string_view html) {
    const size_t reviews = html.find(review_start);
    const bool is_answered = reviews != html.npos && html.find(owner_reply_class, reviews) != html.npos;
    const bool offers_claim = RE2::PartialMatch(html, claim_offer_re());
    if (is_answered == offers_claim) return std::nullopt;
    return is_answered;
}

std::vector<ReviewSampleItem> extract_reviews(std::string_view html) {
    std::vector<ReviewSampleItem> reviews;
    for (size_t start = html.find(review_start); start != html.npos && reviews.size() < review_sample_size;) {
        const size_t end = html.find(review_start, start + 1);
        const std::string_view block = html.substr(start, end - start);
        reviews.push_back({.reviewer = decode_entities(captured(REVIEWER_RE, block)),
                           .stars = star_number(review_stars_re(), block),
                           .text = decode_entities(captured(REVIEW_TEXT_RE, block)),
                           .owner_replied = contains(block, owner_reply_class)});
        start = end;
    }
    return reviews;
}

}  // namespace

bool has_panel(std::string_view html) {
    return contains(html, rating_class) || RE2::PartialMatch(html, *NAME_RE);
}

bool has_about_tab(std::string_view html) {
    return RE2::PartialMatch(html, about_tab_re());
}

std::optional<std::string> extract_name(std::string_view html) {
    return shown_text(NAME_RE, html);
}

std::optional<GoogleProfileSection> extract_section(std::string_view html) {
    if (!extract_name(html)) return std::nullopt;
    const OpeningHours hour_lines = extract_hour_lines(html);
    return GoogleProfileSection{.claimed = extract_claimed(html),
                                .rating = star_number(rating_re(), html),
                                .review_count = extract_review_count(html),
                                .primary_category = extract_primary_category(html),
                                .phone = extract_phone(html),
                                .address = shown_text(ADDRESS_RE, html),
                                .website_url = link_target(WEBSITE_RE, html),
                                .hours = whole_week(hour_lines),
                                .review_sample = extract_reviews(html),
                                .hours_shown = hour_lines.empty() ? std::nullopt : std::optional(true)};
}

std::optional<std::string> extract_description(std::string_view html) {
    return shown_text(DESCRIPTION_RE, html);
}

}  // namespace korvalune
