/*
 * Turns what a script read from the map search page into ranked businesses. The records describe
 * the JSON that the script answers, `parse_card` makes a business of one card's texts and link,
 * and `parse_list` does so for the cards in page order while it drops repeats and unwanted
 * advertisements. A text that cannot be read leaves its field empty instead of failing the card;
 * only a missing name stops the list.
 */
#include "scanner/maps/results_page.h"

#include <algorithm>
#include <set>

#include "base/numbers.h"
#include "base/text.h"
#include "net/url.h"
#include "scanner/maps/place_link.h"

namespace korvalune {
namespace {

// Takes a decimal comma as well, so "4,5" gives 4.5. A missing number fails both comparisons and,
// like one outside 0 to 5, gives nothing.
std::optional<double> parse_rating(std::string_view text) {
    const std::optional<double> rating = parse_number<double>(replace_all(trim(text), ",", "."));
    return rating >= 0.0 && rating <= 5.0 ? rating : std::nullopt;
}

// Keeps the digits and skips brackets and separators: "(1,234)" gives 1234.
std::optional<int32_t> parse_review_count(std::string_view text) {
    std::string digits;
    for (const char32_t character : decode_utf8(text)) {
        if (is_letter(character)) return std::nullopt;  // "1.2K" is not 12.
        if (is_ascii_digit(character)) digits += static_cast<char>(character);
    }
    return parse_number<int32_t>(digits);
}

/// Icons are private-use characters in the running text.
std::optional<std::string> without_icons(std::string_view text) {
    std::string kept;
    for (const char32_t character : decode_utf8(text)) {
        if (character < 0xE000 || character > 0xF8FF) append_utf8(kept, character);
    }
    return non_blank(kept);
}

// The first piece is the category and the last the address; what stands between them is dropped.
// "Cafe · $$ · 12 Main St" gives "Cafe" and "12 Main St".
void read_details(std::string_view details, BusinessResult& business) {
    const std::vector<std::string_view> pieces = split(details, "·");
    if (pieces.size() > 1) {
        business.category = without_icons(pieces.front());
        business.address = without_icons(pieces.back());
        return;
    }
    // A lone piece is the category of a business without a shop front, or a hit that is only an address.
    const bool has_number = std::ranges::any_of(details, [](char c) { return is_ascii_digit(c); });
    (has_number ? business.address : business.category) = without_icons(details);
}

/// An advertisement's relative link is no website.
std::optional<std::string> domain_of(std::string_view website) {
    const Result<Url> url = Url::parse(website);
    return url ? non_blank(url->host()) : std::nullopt;
}

}  // namespace

// The texts stand in the order in which `PageState` declares its values, and position is all that
// ties them together, so a new state must be added at the same place in both.
Enumeration enumeration(PageState) {
    return {"PageState", {"unknown", "consent", "blocked", "no_results", "list", "failed"}};
}

Record<ResultCard> ResultCard::record() {
    return {"ResultCard",
            {
                field("name", &ResultCard::name),
                field("link", &ResultCard::link),
                field("rating", &ResultCard::rating),
                field("reviews", &ResultCard::reviews),
                field("details", &ResultCard::details),
                field("website", &ResultCard::website),
                field("sponsored", &ResultCard::sponsored),
            }};
}

Record<ResultsPage> ResultsPage::record() {
    return {"ResultsPage",
            {
                field("state", &ResultsPage::state),
                field("cards", &ResultsPage::cards).defaulted(),
                field("has_ended", &ResultsPage::has_ended).defaulted(),
                field("status", &ResultsPage::status).defaulted(),
            }};
}

BusinessResult parse_card(const ResultCard& card) {
    const PlaceLink link = parse_place_link(card.link);
    BusinessResult business{.name = std::string(trim(card.name)),
                            .rating = parse_rating(card.rating),
                            .review_count = parse_review_count(card.reviews),
                            .place_id = link.place_id,
                            .place_url = non_blank(card.link),
                            .domain = domain_of(card.website),
                            .latitude = link.latitude,
                            .longitude = link.longitude};
    read_details(card.details, business);
    return business;
}

// Skipped advertisements still count as cards: a list that has ended and held nothing else is
// complete, with no businesses.
ParsedList parse_list(const ResultsPage& page, bool ignore_sponsored) {
    ParsedList list;
    std::set<std::string> seen;
    for (const ResultCard& card : page.cards) {
        // Before repeats are looked for: an advertiser can also be listed on its own merit.
        if (card.sponsored && ignore_sponsored) continue;
        BusinessResult business = parse_card(card);
        // Leaves `is_complete` false, so the search looks again, by which time the name may have
        // appeared. The businesses before this card are kept.
        if (business.name.empty()) return list;
        // Without a place id, name and link together tell businesses apart, so two branches with
        // the same name but different links both stay.
        if (!seen.insert(business.place_id.value_or(card.name + '\n' + card.link)).second) continue;
        list.businesses.push_back(std::move(business));
        if (std::ssize(list.businesses) == max_rank) break;
    }
    // A list that ends without a single card is markup that we no longer understand.
    list.is_complete = std::ssize(list.businesses) == max_rank || (page.has_ended && !page.cards.empty());
    return list;
}

}  // namespace korvalune
