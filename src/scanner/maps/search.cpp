/*
 * Searches the map at one point by setting the page's location, opening the search address and
 * then looking at the page again and again. A look is a script's answer turned into a
 * `ResultsPage`; it either settles the search or leads to a step forward, such as declining
 * consent or scrolling. The deadline is renewed when more cards appear, and once it passes, the
 * businesses read so far are returned with a note. Errors carry a kind because the caller restarts
 * Chrome for a lost browser and counts blocked searches.
 */
#include "scanner/maps/search.h"

#include "base/log.h"
#include "base/random.h"
#include "embedded/map_scripts.h"
#include "net/http.h"
#include "net/url.h"
#include "scanner/maps/consent.h"
#include "scanner/maps/results_page.h"

namespace korvalune {
namespace {

using namespace std::chrono_literals;
using Kind = SearchError::Kind;

constexpr int search_zoom = 14;
constexpr std::chrono::milliseconds poll_interval = 50ms;
/// How long one scroll waits for more cards before the list is read and scrolled again.
constexpr std::chrono::milliseconds scroll_patience = 250ms;
/// Only a list that repeats itself without end gets this long.
constexpr size_t max_cards = 300;

auto failure(Kind kind, std::string message) {
    return fail_with(SearchError{kind, std::move(message)});
}

// The kind decides what follows: `BrowserLost` makes the tab restart Chrome and repeat the point,
// while `Other` is just this point's error.
auto browser_failure(const BrowserError& error) {
    if (error.is_crash_or_hang())
        return failure(Kind::BrowserLost, "The browser crashed or hung: " + error.message);
    return failure(Kind::Other, "The search page could not be loaded: " + error.message);
}

BrowserResult<> open_search(Page& page, const BrowserScan& scan, const GridPoint& point) {
    const std::string origin = Url::parse(scan.maps_url).map(&Url::origin).value_or(scan.maps_url);
    // Set before the navigation, so the location is in place when the search page loads.
    TRY(page.set_geolocation(origin, point.latitude, point.longitude));
    // For latitude 48.85 and longitude 2.35 the address has "@48.8500000,2.3500000,14z".
    const std::string url =
        fmt::format("{}/maps/search/{}/@{:.7f},{:.7f},{}z?hl=en", scan.maps_url, percent_encode(scan.keyword),
                    point.latitude, point.longitude, search_zoom);
    BrowserResult<> opened = page.navigate(url, LoadState::DocumentParsed);
    if (opened || opened.error().is_crash_or_hang()) return opened;
    // A dying Chrome first reports its navigation as aborted.
    const BrowserResult<Json> sign_of_life = page.evaluate("true");
    // Passes on the crash instead of the aborted navigation, which `browser_failure` would class
    // as `Other` and which would then not be retried.
    if (!sign_of_life && sign_of_life.error().is_crash_or_hang()) return fail_with(sign_of_life.error());
    return opened;
}

/// A script fails while the page moves on to another document; that is just a look that showed nothing.
Result<ResultsPage, SearchError> look_at(Page& page) {
    // Any failure but a crash or hang becomes an empty page in the Unknown state, and the loop in
    // `search_maps` simply goes on.
    const BrowserResult<Json> seen = page.evaluate(map_scripts().at("read_page.js"));
    if (!seen && seen.error().is_crash_or_hang()) return browser_failure(seen.error());
    return from_json<ResultsPage>(seen.value_or(Json())).value_or(ResultsPage{});
}

/// Does what brings the page a step further, and gives it a moment.
Result<void, SearchError> advance(Page& page, PageState state) {
    BrowserResult<Json> done;
    if (state == PageState::List)
        done = page.apply(map_scripts().at("load_more.js"), scroll_patience.count());
    if (state == PageState::Consent) done = decline_consent(page);
    if (!done && done.error().is_crash_or_hang()) return browser_failure(done.error());
    // A list needs no further pause, since its script was already given `scroll_patience`. The
    // call is still made with 0 ms, as it is also where a stop is noticed.
    if (!sleep_for(state == PageState::List ? 0ms : poll_interval, page.stop_token())) {
        return failure(Kind::Other, "The search was stopped");
    }
    return {};
}

/// Names the address that the page could not load, and why; after the consent page, that is the answer to it,
/// which could not be sent.
auto failed_load_of(Page& page, PageState advanced_from) {
    // Both a failed query and a load without details end as an empty `FailedLoad`, for which the
    // messages below use their general wording.
    const FailedLoad failed = page.failed_load().value_or(std::nullopt).value_or(FailedLoad{});
    const Result<Url> address = Url::parse(failed.url);
    const std::string why = failed.error.empty() ? "" : " (" + failed.error + ")";
    if (advanced_from == PageState::Consent) {
        return failure(Kind::Other,
                       fmt::format("Google's consent page could not be answered: {} could not be "
                                   "reached{}",
                                   address ? address->host() : "its host", why));
    }
    return failure(Kind::Other,
                   fmt::format("The search page could not be loaded: {} could not be reached{}",
                               address ? without_password(failed.url) : "the page it went to", why));
}

// Called when patience has run out. Businesses already read keep their ranks and are worth
// returning, so only an empty list becomes an error.
SearchResult settle_for(PageState state, std::vector<BusinessResult> businesses) {
    if (!businesses.empty()) {
        std::string note = fmt::format("The results list stopped loading after {} of {} results",
                                       businesses.size(), max_rank);
        return MapListings{std::move(businesses), std::move(note)};
    }
    if (state == PageState::Consent)
        return failure(Kind::Other, "Google's consent page could not be declined");
    return failure(Kind::Other,
                   "The search page showed no results list that could be read; its layout may have changed");
}

}  // namespace

SearchResult search_maps(Page& page, const BrowserScan& scan, const GridPoint& point) {
    if (const BrowserResult<> opened = open_search(page, scan, point); !opened)
        return browser_failure(opened.error());

    // With the default patience, the first cards must come within 20 s. If they appear after 3 s,
    // the deadline moves from 20 s to 11 s, and more cards at 10 s move it to 18 s.
    Deadline deadline = deadline_in(scan.patience.first_results);
    // What the page was last moved on from, which a page that then fails to load was answering.
    PageState advanced_from = PageState::Unknown;
    for (size_t cards_seen = 0;;) {
        const ResultsPage seen = TRY(look_at(page));
        if (seen.state == PageState::Failed) return failed_load_of(page, advanced_from);
        // Must come before the general check for 400 and above, which would make a 429 an `Other`
        // error and so reset the scan's count of blocked searches.
        if (seen.state == PageState::Blocked || seen.status == 429) {
            return failure(Kind::Blocked, "Google blocked this search (unusual traffic)");
        }
        if (seen.status >= 400)
            return failure(Kind::Other, "The search page answered HTTP " + describe_status(seen.status));
        if (seen.state == PageState::NoResults) return MapListings{};

        ParsedList list = parse_list(seen, scan.settings.ignore_sponsored);
        if (list.is_complete) return MapListings{std::move(list.businesses)};
        // Compares raw cards, not businesses, so a batch of repeats or skipped advertisements also
        // counts as progress.
        if (seen.cards.size() > cards_seen) {
            cards_seen = seen.cards.size();
            deadline = deadline_in(scan.patience.more_results);
        }
        if (has_passed(deadline) || cards_seen > max_cards)
            return settle_for(seen.state, std::move(list.businesses));
        TRY(advance(page, seen.state));
        // Unknown is passed over because the page looks that way between two documents. Consent,
        // Unknown, Failed is thus still reported as a consent answer that could not be sent.
        if (seen.state != PageState::Unknown) advanced_from = seen.state;
    }
}

// Failures here are at most printed and never change the search's result. A relative value such as
// "1" only switches the dump on.
void dump_page_if_asked(Page& page, size_t point_index) {
    const std::optional<std::string> wish = environment_variable("KORVALUNE_DUMP_HTML");
    if (!wish) return;
    const BrowserResult<std::string> html = page.content();
    if (!html) return;
    const fs::path folder =
        fs::path(*wish).is_absolute() ? fs::path(*wish) : temporary_folder() / "korvalune-pages";
    // The random part keeps apart pages of the same point that are written within one second.
    const fs::path file = folder / fmt::format("{}-point-{}-{}.html",
                                               format_utc("%Y%m%d-%H%M%S", std::chrono::system_clock::now()),
                                               point_index, random_hex(2));
    Result<> written = create_folder(folder);
    if (written) written = write_file(file, *html, FileAccess::OwnerOnly);
    print_diagnostic("[MapSearch] {}: {}", file.string(), written ? "page kept" : written.error());
}

}  // namespace korvalune
