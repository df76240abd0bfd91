#pragma once

#include "models/scan.h"

namespace korvalune {

/// Failed: Chrome's error page stands in place of a document that could not be loaded.
enum class PageState { Unknown, Consent, Blocked, NoResults, List, Failed };
Enumeration enumeration(PageState);

/// The texts of one listing, as the page shows them; empty where it shows none.
struct ResultCard {
    std::string name;
    std::string link;
    std::string rating;
    std::string reviews;
    std::string details;  ///< Category and street, divided by middle dots.
    std::string website;
    bool sponsored = false;

    static Record<ResultCard> record();
};

/// One look at the map search page. A single match, which opens as a place, is a list of one that has ended.
struct ResultsPage {
    PageState state = PageState::Unknown;
    std::vector<ResultCard> cards;
    bool has_ended = false;
    int32_t status = 0;  ///< The HTTP status of a page in the Unknown state.

    static Record<ResultsPage> record();
};

struct ParsedList {
    std::vector<BusinessResult> businesses;
    /// Whether nothing that counts can follow: there are `max_rank` businesses, or the list has ended.
    bool is_complete = false;
};

/// The businesses in order, without repeats. Stops at a card that has no name, since every rank after it
/// would be a guess.
ParsedList parse_list(const ResultsPage& page, bool ignore_sponsored);

BusinessResult parse_card(const ResultCard& card);

}  // namespace korvalune
